// The chunk walk: reads every chunk header of a RIFF file in file order and builds the
// chunk tree. Iterative, so any nesting depth that fits in the file is walked.
#pragma once

#include <cstdint>
#include <functional>

#include "riff/byte_source.h"
#include "riff/chunk_tree.h"

namespace riff {

// Called with the lowered list type at every "RIFF" and "LIST" header, before its node
// is added and its children are walked.
using ListTypeSeen = std::function<void(uint32_t loweredListType)>;

struct WalkResult {
  bool complete = false;  // the sequence used up exactly its length; no "Error" node
  uint64_t endPos = 0;    // where the walk stopped
};

// Walks `length` bytes of chunks starting at offset `start`, appending nodes to `tree`
// at the root level. A structural fault ends the walk with one root "Error" node.
// Every container is closed (the tree is ready for look-ups) on return.
WalkResult ParseChunks(ByteSource& source, uint64_t start, int64_t length, ChunkTree& tree,
                       const ListTypeSeen& onListType = {});

}  // namespace riff
