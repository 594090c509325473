// Which chunk holds a file offset: a binary search over the node store, whose nodes are
// kept in file order, then up the parents of the node found.
#pragma once

#include <cstdint>

#include "riff/chunk_tree.h"

namespace search {

inline constexpr int32_t kNoNode = -1;

// The bytes a chunk occupies in the file: its header, its data and a pad byte after
// odd-sized data, in 64 bits.
uint64_t ChunkExtent(const riff::ChunkNode& node);

// The innermost chunk whose header, data or pad byte holds `offset`; kNoNode when none
// does (past the walked chunks, or an empty tree). The "Error" node holds nothing.
int32_t InnermostChunkAt(const riff::ChunkTree& tree, uint64_t offset);

}  // namespace search
