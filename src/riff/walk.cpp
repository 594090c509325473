#include "riff/walk.h"

#include "riff/block_reader.h"
#include "riff/fourcc.h"

namespace riff {

// The open chunk sequences are the current container and its ancestors, so they need no
// stack of their own: each sequence ends where its container ends, and what is left of
// its length is that end minus the position. A sequence's length counts each chunk whole
// as soon as its header is read; the position passes that chunk's end once the chunk has
// been walked or skipped, so the two agree whenever a sequence is looked at again.
WalkResult ParseChunks(ByteSource& source, uint64_t start, int64_t length, ChunkTree& tree,
                       const ListTypeSeen& onListType) {
  BlockReader reader(source);
  const int64_t rootEnd = int64_t(start) + length;
  int32_t current = kNoParent;
  int64_t currentEnd = rootEnd;
  uint64_t pos = start;

  auto endOf = [&](int32_t container) {
    if (container == kNoParent) return rootEnd;
    const ChunkNode& n = tree.node(container);
    return int64_t(n.offset + kHeaderSize + EvenSize(n.size));
  };
  auto fault = [&] {
    for (int32_t open = current; open != kNoParent; open = tree.node(open).parent) tree.Close(open);
    tree.AppendError();
    return WalkResult{false, pos};
  };

  for (;;) {
    const int64_t left = currentEnd - int64_t(pos);
    if (left <= 0) {
      if (left < 0) return fault();
      if (current == kNoParent) break;
      tree.Close(current);
      current = tree.node(current).parent;  // this sequence added up; its parent goes on
      currentEnd = endOf(current);
      continue;
    }

    uint8_t header[kListHeaderSize];
    if (reader.ReadAt(pos, header, kHeaderSize) < kHeaderSize) return fault();
    const uint32_t id = ReadLe32(header);
    const uint32_t size = ReadLe32(header + 4);

    if (IsContainer(id)) {
      if (reader.ReadAt(pos + kHeaderSize, header + kHeaderSize, 4) < 4) return fault();
      const uint32_t listType = ReadLe32(header + kHeaderSize);
      if (onListType) onListType(LowerListType(listType));
      current = tree.Append(pos, id, listType, size, current);
      currentEnd = endOf(current);
      pos += kListHeaderSize;
    } else {
      tree.Append(pos, id, 0, size, current);
      pos += kHeaderSize + EvenSize(size);  // leaf data is skipped, never read
    }
  }
  return WalkResult{true, pos};
}

}  // namespace riff
