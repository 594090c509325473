// The file map's arithmetic: the whole file drawn to scale in pixel columns, one band per
// nesting level, each cell coloured by the kind of chunk that covers most of its bytes.
// Chunks smaller than a column add their bytes to it, so the cost is one step per chunk
// and one per column crossed, whatever the file's size; nothing is kept per chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/chunk_kind.h"
#include "riff/chunk_tree.h"

namespace preview {

inline constexpr int32_t kNoChunk = -1;

class FileMap final {
 public:
  // Lays out `tree` over `columns` columns and at most `maxBands` nesting levels; deeper
  // chunks are left to the level above them.
  FileMap(const riff::ChunkTree& tree, int columns, int maxBands);
  FileMap() = default;

  int columns() const { return columns_; }
  // The levels that hold a chunk: at least 1, at most the `maxBands` asked for.
  int bands() const { return bands_; }
  // The bytes the map spans: the file, and past its end what cut chunks claim.
  uint64_t extent() const { return extent_; }
  uint64_t fileSize() const { return fileSize_; }

  ChunkKind At(int band, int column) const {
    return cells_[static_cast<size_t>(band) * static_cast<size_t>(columns_) +
                  static_cast<size_t>(column)];
  }
  // The column that holds byte `offset` (the last one for offsets at or past the extent),
  // and the first byte of a column.
  int ColumnOf(uint64_t offset) const;
  uint64_t OffsetOf(int column) const;
  // Columns that hold the offset of a problem the walk met, ascending, each once.
  const std::vector<int>& problemColumns() const { return problemColumns_; }

 private:
  int columns_ = 0;
  int bands_ = 1;
  uint64_t extent_ = 0;
  uint64_t fileSize_ = 0;
  std::vector<ChunkKind> cells_;
  std::vector<int> problemColumns_;
};

// The chunk at nesting level `band` whose header, data or pad byte holds `offset`;
// kNoChunk when none does. Sizes past 4 GiB count with their 64-bit value.
int32_t ChunkAtLevel(const riff::ChunkTree& tree, uint64_t offset, int band);

// The bytes a node occupies from its offset on: header, data (its 64-bit size where
// one stands for the size field) and pad byte; the length of "trailing data".
uint64_t NodeExtent(const riff::ChunkTree& tree, int32_t node);

}  // namespace preview
