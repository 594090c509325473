#include "riff/walk.h"

#include <vector>

#include "riff/block_reader.h"
#include "riff/fourcc.h"

namespace riff {
namespace {

// One open chunk sequence: the container node it fills and the bytes it has left.
struct Sequence {
  int32_t parent;
  int64_t length;
};

}  // namespace

WalkResult ParseChunks(ByteSource& source, uint64_t start, int64_t length, ChunkTree& tree,
                       const ListTypeSeen& onListType) {
  BlockReader reader(source);
  std::vector<Sequence> open{{kNoParent, length}};
  uint64_t pos = start;

  auto fault = [&] {
    tree.AppendError();
    tree.Finish();
    return WalkResult{false, pos};
  };

  while (!open.empty()) {
    Sequence& seq = open.back();
    if (seq.length <= 0) {
      if (seq.length < 0) return fault();
      open.pop_back();  // this sequence added up; its parent goes on
      continue;
    }

    uint8_t header[kListHeaderSize];
    if (reader.ReadAt(pos, header, kHeaderSize) < kHeaderSize) return fault();
    const uint32_t id = ReadLe32(header);
    const uint64_t even = EvenSize(ReadLe32(header + 4));
    // The whole chunk counts against the sequence before its data is looked at.
    seq.length -= int64_t(even + kHeaderSize);

    if (IsContainer(id)) {
      if (reader.ReadAt(pos + kHeaderSize, header + kHeaderSize, 4) < 4) return fault();
      const uint32_t listType = ReadLe32(header + kHeaderSize);
      if (onListType) onListType(LowerListType(listType));
      const int32_t parent = seq.parent;
      const int32_t node = tree.Append(pos, id, listType, parent);
      pos += kListHeaderSize;
      open.push_back({node, int64_t(even) - 4});  // `seq` is invalid from here on
    } else {
      tree.Append(pos, id, 0, seq.parent);
      pos += kHeaderSize + even;  // leaf data is skipped, never read
    }
  }
  tree.Finish();
  return WalkResult{true, pos};
}

}  // namespace riff
