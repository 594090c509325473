#include "preview/file_map.h"

#include <algorithm>

#include "riff/fourcc.h"
#include "search/chunk_at.h"

namespace preview {
namespace {

using Wide = unsigned __int128;

// Where the nodes' bytes go: per cell, how many bytes of each kind it holds.
class Tally final {
 public:
  Tally(uint64_t extent, int columns, int bands)
      : extent_(extent),
        columns_(static_cast<uint64_t>(columns)),
        counts_(static_cast<size_t>(columns) * static_cast<size_t>(bands) * kChunkKinds),
        cursors_(static_cast<size_t>(bands), Cursor{0, 0, Start(1)}) {}

  uint64_t Column(uint64_t offset) const {
    if (offset >= extent_) return columns_ - 1;
    return static_cast<uint64_t>(Wide{offset} * columns_ / extent_);
  }
  // The first byte of `column`: the least offset whose column is not before it.
  uint64_t Start(uint64_t column) const {
    if (column >= columns_) return extent_;
    return static_cast<uint64_t>((Wide{column} * extent_ + columns_ - 1) / columns_);
  }

  // Adds the bytes [from, to) to one band; true when they lie within one column. A
  // band's chunks do not overlap and come in file order, so the column of their first
  // byte is found by stepping the band's cursor, not by dividing; a chunk within one
  // column costs no division at all.
  bool Add(int band, uint64_t from, uint64_t to, ChunkKind kind) {
    to = std::min(to, extent_);
    if (from >= to) return true;
    Cursor& at = cursors_[static_cast<size_t>(band)];
    if (from < at.start) {  // out of order (overlapping chunks): found the slow way
      AddSpan(band, from, to, kind, Column(from));
      return false;
    }
    while (from >= at.end) {
      ++at.column;
      at.start = at.end;
      at.end = Start(at.column + 1);
    }
    if (to <= at.end) {
      Count(band, at.column, kind) += to - from;
      return true;
    }
    AddSpan(band, from, to, kind, at.column);
    return false;
  }

  ChunkKind Dominant(int band, uint64_t column) const {
    const uint64_t* cell = &counts_[Cell(band, column)];
    int best = 0;
    for (int k = 1; k < kChunkKinds; ++k)
      if (cell[k] > cell[best]) best = k;
    return cell[best] == 0 ? ChunkKind::kNone : static_cast<ChunkKind>(best);
  }

 private:
  struct Cursor {
    uint64_t column, start, end;  // the column and its bytes [start, end)
  };

  size_t Cell(int band, uint64_t column) const {
    return (static_cast<size_t>(band) * columns_ + column) * kChunkKinds;
  }
  uint64_t& Count(int band, uint64_t column, ChunkKind kind) {
    return counts_[Cell(band, column) + static_cast<size_t>(kind)];
  }

  void AddSpan(int band, uint64_t from, uint64_t to, ChunkKind kind, uint64_t first) {
    const uint64_t last = Column(to - 1);
    for (uint64_t c = first; c <= last; ++c) {
      const uint64_t lo = std::max(from, Start(c)), hi = std::min(to, Start(c + 1));
      if (hi > lo) Count(band, c, kind) += hi - lo;
    }
  }

  uint64_t extent_;
  uint64_t columns_;
  std::vector<uint64_t> counts_;
  std::vector<Cursor> cursors_;
};

// The chunk's data size without a look-up where no 64-bit size can stand for it.
uint64_t DataSizeOf(const riff::ChunkTree& tree, int32_t index, uint32_t size) {
  return size == UINT32_MAX || tree.IsTrailing(index) ? tree.DataSize(index) : size;
}

uint64_t Extent(const riff::ChunkTree& tree, int32_t index, const riff::ChunkNode& n) {
  const uint64_t data = DataSizeOf(tree, index, n.size);
  if (tree.IsTrailing(index)) return data;
  return riff::kHeaderSize + data + (data & 1);
}

}  // namespace

uint64_t NodeExtent(const riff::ChunkTree& tree, int32_t node) {
  if (tree.IsError(node)) return 0;
  return Extent(tree, node, tree.node(node));
}

FileMap::FileMap(const riff::ChunkTree& tree, int columns, int maxBands)
    : columns_(std::max(columns, 1)) {
  maxBands = std::max(maxBands, 1);
  const int32_t count = static_cast<int32_t>(
      tree.errorIndex() >= 0 ? static_cast<size_t>(tree.errorIndex()) : tree.size());
  fileSize_ = tree.fileSize() == UINT64_MAX ? 0 : tree.fileSize();
  extent_ = fileSize_;
  int deepest = 0;
  for (uint32_t r = 0, roots = tree.ChildCount(riff::kNoParent); r < roots; ++r) {
    const int32_t root = tree.Child(riff::kNoParent, r);
    if (tree.IsError(root)) continue;
    const riff::ChunkNode n = tree.node(root);
    const uint64_t length = Extent(tree, root, n);
    extent_ = std::max(extent_, n.offset + std::min(length, UINT64_MAX - n.offset));
  }
  extent_ = std::max<uint64_t>(extent_, 1);
  if (tree.fileSize() == UINT64_MAX) fileSize_ = extent_;  // a store without a file

  Tally tally(extent_, columns_, maxBands);
  // The open lists around the node at hand, each with its list type.
  struct Open {
    int32_t node;
    uint32_t listType;
  };
  std::vector<Open> open;
  uint32_t lastId = 0, lastParentType = 0;
  bool lastList = false;
  ChunkKind lastKind = KindOf(0, false, 0);
  const auto kindOf = [&](uint32_t id, bool list, uint32_t parentType) {
    if (id != lastId || parentType != lastParentType || list != lastList) {
      lastId = id;
      lastParentType = parentType;
      lastList = list;
      lastKind = KindOf(id, list, parentType);
    }
    return lastKind;
  };
  for (int32_t i = 0; i < count; ++i) {
    const riff::ChunkNode n = tree.node(i);
    while (!open.empty() && open.back().node != n.parent) open.pop_back();
    const int depth = static_cast<int>(open.size());
    if (depth >= maxBands) {  // its subtree lies deeper still
      i += static_cast<int32_t>(n.descendants);
      continue;
    }
    const bool list = tree.IsList(i);
    deepest = std::max(deepest, depth);
    const uint32_t parentType = depth > 0 ? open[static_cast<size_t>(depth) - 1].listType : 0;
    const ChunkKind kind =
        tree.IsTrailing(i) ? ChunkKind::kTrailing : kindOf(n.id, list, parentType);
    const uint64_t length = Extent(tree, i, n);
    const uint64_t end = n.offset + std::min(length, UINT64_MAX - n.offset);
    const uint64_t inFile = std::clamp(fileSize_, n.offset, end);
    const bool oneColumn = tally.Add(depth, n.offset, inFile, kind);
    tally.Add(depth, inFile, end, ChunkKind::kMissing);
    if (n.descendants == 0) continue;
    if (!oneColumn || inFile < end) {
      open.push_back({i, list ? n.listType : 0});
      continue;
    }
    // A whole list within one column: the levels below it show the kind of its first
    // subchunk, of that one's first subchunk and so on, over the list's data, instead of
    // each of its chunks. Its subtree is stepped over.
    const uint64_t dataFrom = n.offset + (list ? riff::kListHeaderSize : riff::kHeaderSize);
    uint32_t type = list ? n.listType : 0;
    for (int32_t child = i + 1, level = depth + 1;
         level < maxBands && child <= i + static_cast<int32_t>(n.descendants); ++child, ++level) {
      const riff::ChunkNode c = tree.node(child);
      const bool childList = tree.IsList(child);
      tally.Add(level, dataFrom, inFile, kindOf(c.id, childList, type));
      deepest = std::max(deepest, level);
      if (c.descendants == 0) break;
      type = childList ? c.listType : 0;
    }
    i += static_cast<int32_t>(n.descendants);
  }
  bands_ = deepest + 1;
  cells_.resize(static_cast<size_t>(bands_) * static_cast<size_t>(columns_));
  for (int b = 0; b < bands_; ++b) {
    ChunkKind* row = &cells_[static_cast<size_t>(b) * static_cast<size_t>(columns_)];
    for (int c = 0; c < columns_; ++c) {
      const auto column = static_cast<uint64_t>(c);
      // A file of fewer bytes than columns leaves columns without a byte of their own:
      // they show the byte to their left.
      row[c] = c > 0 && tally.Start(column) == tally.Start(column + 1) ? row[c - 1]
                                                                       : tally.Dominant(b, column);
    }
  }
  for (const riff::Problem& p : tree.problems()) problemColumns_.push_back(ColumnOf(p.offset));
  std::sort(problemColumns_.begin(), problemColumns_.end());
  problemColumns_.erase(std::unique(problemColumns_.begin(), problemColumns_.end()),
                        problemColumns_.end());
}

int FileMap::ColumnOf(uint64_t offset) const {
  if (columns_ <= 0) return 0;
  if (offset >= extent_) return columns_ - 1;
  return static_cast<int>(Wide{offset} * static_cast<uint64_t>(columns_) / extent_);
}

uint64_t FileMap::OffsetOf(int column) const {
  if (column <= 0) return 0;
  if (column >= columns_) return extent_;
  const uint64_t w = static_cast<uint64_t>(columns_);
  return static_cast<uint64_t>((Wide{static_cast<uint64_t>(column)} * extent_ + w - 1) / w);
}

int32_t ChunkAtLevel(const riff::ChunkTree& tree, uint64_t offset, int band) {
  // The innermost chunk there, then its list at the band's level.
  int32_t found = search::InnermostChunkAt(tree, offset);
  if (found == search::kNoNode) return kNoChunk;
  int depth = 0;
  for (int32_t up = tree.node(found).parent; up != riff::kNoParent; up = tree.node(up).parent)
    ++depth;
  if (depth < band) return kNoChunk;
  for (; depth > band; --depth) found = tree.node(found).parent;
  return found;
}

}  // namespace preview
