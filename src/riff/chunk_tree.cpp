#include "riff/chunk_tree.h"

#include <algorithm>

#include "riff/fourcc.h"

namespace riff {

int32_t ChunkTree::Append(uint64_t offset, uint32_t id, uint32_t listType, uint32_t size,
                          int32_t parent) {
  if ((size_ & (kBlockSize - 1)) == 0) blocks_.emplace_back(new ChunkNode[kBlockSize]);
  const auto index = int32_t(size_++);
  At(uint32_t(index)) = {offset, id, listType, size, parent, 0, 0};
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

void ChunkTree::Finish() {
  // Children were appended in file order, interleaved with their own descendants;
  // lay them out parent by parent so that the row-th child is one look-up.
  uint32_t next = 0;
  for (uint32_t i = 0; i < size_; ++i) {
    At(i).childBegin = next;
    next += At(i).childCount;
  }
  children_.assign(next, 0);
  // childCount serves as the fill cursor, from the back: the last child, met first when
  // going backwards, takes the last place. The counts come back from childBegin after.
  for (uint32_t i = size_; i-- > 0;) {
    const int32_t parent = At(i).parent;
    if (parent == kNoParent) continue;
    ChunkNode& p = At(uint32_t(parent));
    children_[p.childBegin + (--p.childCount)] = int32_t(i);
  }
  for (uint32_t i = 0; i < size_; ++i)
    At(i).childCount = (i + 1 < size_ ? At(i + 1).childBegin : next) - At(i).childBegin;
}

uint32_t ChunkTree::ChildCount(int32_t parent) const {
  if (parent == kNoParent) return uint32_t(roots_.size());
  return node(parent).childCount;
}

int32_t ChunkTree::Child(int32_t parent, uint32_t row) const {
  if (parent == kNoParent) return roots_[row];
  return children_[node(parent).childBegin + row];
}

uint32_t ChunkTree::Row(int32_t index) const {
  const int32_t parent = node(index).parent;
  // Children are kept in file order, which is index order: a binary search finds one.
  const int32_t* begin = parent == kNoParent ? roots_.data() : children_.data() + node(parent).childBegin;
  const int32_t* end = begin + ChildCount(parent);
  return uint32_t(std::lower_bound(begin, end, index) - begin);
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
