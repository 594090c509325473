#include "riff/chunk_tree.h"

#include <algorithm>

#include "riff/fourcc.h"

namespace riff {

int32_t ChunkTree::Append(uint64_t offset, uint32_t id, uint32_t listType, uint32_t size,
                          int32_t parent) {
  // A block is 2 MiB of nodes, one huge page where the system offers them.
  if ((size_ & (kBlockSize - 1)) == 0) blocks_.push_back(MakeLargeArray<ChunkNode>(kBlockSize));
  const auto index = int32_t(size_++);
  At(uint32_t(index)) = {offset, id, listType, size, parent, 0, 0};  // a leaf's subtree is itself
  if (parent == kNoParent) {
    roots_.push_back(index);
  } else {
    ++At(uint32_t(parent)).childCount;
  }
  return index;
}

int32_t ChunkTree::AppendError() {
  errorIndex_ = Append(0, 0, 0, 0, kNoParent);
  return errorIndex_;
}

namespace {
// Parents with at most this many children are searched by stepping over siblings.
constexpr uint32_t kStepLimit = 32;
}  // namespace

const std::vector<int32_t>& ChunkTree::IndexOf(int32_t parent) const {
  auto [it, added] = childIndex_.try_emplace(parent);
  if (added) {
    const ChunkNode& p = node(parent);
    it->second.reserve(p.childCount);
    int32_t child = parent + 1;
    for (uint32_t r = 0; r < p.childCount; ++r) {
      it->second.push_back(child);
      child += int32_t(node(child).descendants) + 1;
    }
  }
  return it->second;
}

uint32_t ChunkTree::ChildCount(int32_t parent) const {
  if (parent == kNoParent) return uint32_t(roots_.size());
  return node(parent).childCount;
}

int32_t ChunkTree::Child(int32_t parent, uint32_t row) const {
  if (parent == kNoParent) return roots_[row];
  if (node(parent).childCount > kStepLimit) return IndexOf(parent)[row];
  int32_t child = parent + 1;
  for (uint32_t r = 0; r < row; ++r) child += int32_t(node(child).descendants) + 1;
  return child;
}

uint32_t ChunkTree::Row(int32_t index) const {
  const int32_t parent = node(index).parent;
  if (parent != kNoParent && node(parent).childCount <= kStepLimit) {
    uint32_t row = 0;
    for (int32_t child = parent + 1; child < index; child += int32_t(node(child).descendants) + 1)
      ++row;
    return row;
  }
  // Children are kept in file order, which is index order: a binary search finds one.
  const std::vector<int32_t>& siblings = parent == kNoParent ? roots_ : IndexOf(parent);
  return uint32_t(std::lower_bound(siblings.begin(), siblings.end(), index) - siblings.begin());
}

std::string ChunkTree::Text(int32_t index) const {
  if (IsError(index)) return "Error";
  const ChunkNode& n = node(index);
  if (!IsContainer(n.id)) return FourCCText(n.id);
  // Built as NUL-terminated text: a zero byte in the list type ends the whole text.
  std::string text = FourCCText(n.id) + "(";
  for (int i = 0; i < 4; ++i) {
    const char c = char((n.listType >> (8 * i)) & 0xFF);
    if (c == '\0') return text;
    text.push_back(c);
  }
  return text + ")";
}

}  // namespace riff
