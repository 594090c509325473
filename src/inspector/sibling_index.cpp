#include "inspector/sibling_index.h"

#include <algorithm>

namespace inspector {

std::optional<int32_t> NearestSiblingBefore(const riff::ChunkTree& tree, int32_t node,
                                            uint32_t id) {
  const int32_t parent = tree.node(node).parent;
  const uint32_t row = tree.Row(node);
  for (uint32_t back = 1; back <= row && back <= kMaxSiblingsBack; ++back) {
    const int32_t sibling = tree.Child(parent, row - back);
    if (tree.node(sibling).id == id) return sibling;
  }
  return std::nullopt;
}

std::optional<int32_t> SiblingIndex::Before(int32_t node, uint32_t id) {
  const int32_t parent = tree_.node(node).parent;
  auto [it, added] = nodes_.try_emplace({parent, id});
  std::vector<int32_t>& nodes = it->second;
  if (added) {
    const uint32_t count = tree_.ChildCount(parent);
    for (uint32_t row = 0; row < count; ++row) {
      const int32_t child = tree_.Child(parent, row);
      if (tree_.node(child).id == id) nodes.push_back(child);
    }
  }
  // Children are stored in file order, which is index order.
  const auto at = std::lower_bound(nodes.begin(), nodes.end(), node);
  if (at == nodes.begin()) return std::nullopt;
  const int32_t sibling = *(at - 1);
  if (tree_.Row(node) - tree_.Row(sibling) > kMaxSiblingsBack) return std::nullopt;
  return sibling;
}

}  // namespace inspector
