#include "riff/chunk_tree.h"

#include "riff/fourcc.h"

namespace riff {

int32_t ChunkTree::Append(uint64_t offset, uint32_t id, uint32_t listType, int32_t parent) {
  const auto index = int32_t(nodes_.size());
  ChunkNode node;
  node.offset = offset;
  node.id = id;
  node.listType = listType;
  node.parent = parent;
  if (parent == kNoParent) {
    node.row = uint32_t(roots_.size());
    roots_.push_back(index);
  } else {
    node.row = nodes_[size_t(parent)].childCount++;
  }
  nodes_.push_back(node);
  return index;
}

int32_t ChunkTree::AppendError() {
  errorIndex_ = Append(0, 0, 0, kNoParent);
  return errorIndex_;
}

void ChunkTree::Finish() {
  // Children were appended in file order, interleaved with their own descendants;
  // lay them out parent by parent so that the row-th child is one look-up.
  uint32_t next = 0;
  for (auto& node : nodes_) {
    node.childBegin = next;
    next += node.childCount;
  }
  children_.assign(next, 0);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const ChunkNode& node = nodes_[i];
    if (node.parent != kNoParent) {
      const ChunkNode& parent = nodes_[size_t(node.parent)];
      children_[parent.childBegin + node.row] = int32_t(i);
    }
  }
}

uint32_t ChunkTree::ChildCount(int32_t parent) const {
  if (parent == kNoParent) return uint32_t(roots_.size());
  return nodes_[size_t(parent)].childCount;
}

int32_t ChunkTree::Child(int32_t parent, uint32_t row) const {
  if (parent == kNoParent) return roots_[row];
  return children_[nodes_[size_t(parent)].childBegin + row];
}

std::string ChunkTree::Text(int32_t index) const {
  if (IsError(index)) return "Error";
  const ChunkNode& node = nodes_[size_t(index)];
  if (!IsContainer(node.id)) return FourCCText(node.id);
  // Built as NUL-terminated text: a zero byte in the list type ends the whole text.
  std::string text = FourCCText(node.id) + "(";
  for (int i = 0; i < 4; ++i) {
    const char c = char((node.listType >> (8 * i)) & 0xFF);
    if (c == '\0') return text;
    text.push_back(c);
  }
  return text + ")";
}

}  // namespace riff
