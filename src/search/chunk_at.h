// Which chunk holds a file offset: a binary search over the node store, whose nodes are
// kept in file order, then up the parents of the node found.
#pragma once

#include <cstdint>

#include "riff/chunk_tree.h"

namespace search {

inline constexpr int32_t kNoNode = -1;

// The bytes a node occupies in the file: its header, its data and a pad byte after
// odd-sized data, in 64 bits and by the 64-bit size that may stand for its size field;
// for bytes that form no chunk, those bytes.
uint64_t ChunkExtent(const riff::ChunkTree& tree, int32_t index);

// A run of the file's bytes.
struct ByteRange {
  uint64_t from = 0;
  uint64_t length = 0;
};

// The bytes that saving a node writes: its data, by the 64-bit size that may stand for its
// size field, with its header before it when asked; bytes that form no chunk have none.
ByteRange ChunkBytes(const riff::ChunkTree& tree, int32_t index, bool withHeader);

// The innermost chunk whose header, data or pad byte holds `offset`; kNoNode when none
// does (past the walked chunks, or an empty tree). The "Error" node holds nothing.
int32_t InnermostChunkAt(const riff::ChunkTree& tree, uint64_t offset);

}  // namespace search
