#include "search/chunk_at.h"

#include "riff/fourcc.h"

namespace search {

uint64_t ChunkExtent(const riff::ChunkTree& tree, int32_t index) {
  const uint64_t size = tree.DataSize(index);
  if (tree.IsTrailing(index)) return size;
  return riff::kHeaderSize + size + (size & 1);
}

ByteRange ChunkBytes(const riff::ChunkTree& tree, int32_t index, bool withHeader) {
  const bool header = !tree.IsTrailing(index);
  withHeader = withHeader && header;
  const uint64_t offset = tree.node(index).offset;
  return {offset + (header && !withHeader ? riff::kHeaderSize : 0),
          tree.DataSize(index) + (withHeader ? riff::kHeaderSize : 0)};
}

int32_t InnermostChunkAt(const riff::ChunkTree& tree, uint64_t offset) {
  // The "Error" node comes last and carries offset 0: it stays out of the ordered range.
  int64_t count = static_cast<int64_t>(tree.size());
  if (tree.errorIndex() >= 0) count = tree.errorIndex();
  // The last node whose header starts at or before the offset.
  int64_t lo = 0, hi = count;
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (tree.node(static_cast<int32_t>(mid)).offset <= offset)
      lo = mid + 1;
    else
      hi = mid;
  }
  // Its chunk, or the nearest list around it, holds the offset; earlier siblings end
  // before it starts.
  for (int32_t at = static_cast<int32_t>(lo - 1); at != riff::kNoParent;
       at = tree.node(at).parent) {
    const riff::ChunkNode& n = tree.node(at);
    if (offset - n.offset < ChunkExtent(tree, at)) return at;
  }
  return kNoNode;
}

}  // namespace search
