// The walked chunk structure as a flat store: one small record per node, so that a
// million chunks need no object per node. Nodes are kept in file order, every parent
// before its subtree, in fixed blocks that grow without copying. A node's children are
// found by stepping over its children's subtrees; a parent of many children gets an index
// of them the first time it is asked for one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "riff/large_alloc.h"

namespace riff {

inline constexpr int32_t kNoParent = -1;

struct ChunkNode {
  uint64_t offset;       // file offset of the chunk's header; 0 for the "Error" node
  uint32_t id;           // as stored
  uint32_t listType;     // as stored, containers only
  uint32_t size;         // the size field as stored
  int32_t parent;        // kNoParent at the root level
  uint32_t descendants;  // nodes in its subtree besides itself (set when it is closed)
  uint32_t childCount;
};

class ChunkTree final {
 public:
  ChunkTree() = default;
  ChunkTree(ChunkTree&&) noexcept = default;
  ChunkTree& operator=(ChunkTree&&) noexcept = default;

  // Appends a node as the last child of `parent` (kNoParent: the last root node) and
  // returns its index. A container is closed once every node of its subtree has been
  // appended, and before any look-up.
  int32_t Append(uint64_t offset, uint32_t id, uint32_t listType, uint32_t size, int32_t parent);
  void Close(int32_t container) {
    At(uint32_t(container)).descendants = size_ - uint32_t(container) - 1;
  }
  int32_t AppendError();

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const ChunkNode& node(int32_t index) const { return At(uint32_t(index)); }
  bool IsError(int32_t index) const { return index == errorIndex_; }
  int32_t errorIndex() const { return errorIndex_; }

  uint32_t ChildCount(int32_t parent) const;
  int32_t Child(int32_t parent, uint32_t row) const;  // parent may be kNoParent
  uint32_t Row(int32_t index) const;                  // place among its parent's children

  // The node's text as the raw bytes of the file: "RIFF(WAVE)", "fmt ", "Error".
  std::string Text(int32_t index) const;

 private:
  static constexpr uint32_t kBlockShift = 16;
  static constexpr uint32_t kBlockSize = 1u << kBlockShift;  // 2 MiB of nodes
  ChunkNode& At(uint32_t i) const { return blocks_[i >> kBlockShift][i & (kBlockSize - 1)]; }

  const std::vector<int32_t>& IndexOf(int32_t parent) const;

  std::vector<LargeArray<ChunkNode>> blocks_;
  uint32_t size_ = 0;
  std::vector<int32_t> roots_;
  mutable std::unordered_map<int32_t, std::vector<int32_t>> childIndex_;
  int32_t errorIndex_ = -1;
};

}  // namespace riff
