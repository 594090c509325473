// The walked chunk structure as a flat store: one small record per node, children
// found through an index, so that a million chunks need no object per node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace riff {

inline constexpr int32_t kNoParent = -1;

struct ChunkNode {
  uint64_t offset = 0;    // file offset of the chunk's header; 0 for the "Error" node
  uint32_t id = 0;        // as stored
  uint32_t listType = 0;  // as stored, containers only
  int32_t parent = kNoParent;
  uint32_t row = 0;         // place among its parent's children (or among the roots)
  uint32_t childBegin = 0;  // first entry in the child index
  uint32_t childCount = 0;
};

class ChunkTree final {
 public:
  // Appends a node as the last child of `parent` (kNoParent: the last root node) and
  // returns its index. Call Finish() once the walk is done, before any look-up.
  int32_t Append(uint64_t offset, uint32_t id, uint32_t listType, int32_t parent);
  int32_t AppendError();
  void Finish();

  size_t size() const { return nodes_.size(); }
  bool empty() const { return nodes_.empty(); }
  const ChunkNode& node(int32_t index) const { return nodes_[size_t(index)]; }
  bool IsError(int32_t index) const { return index == errorIndex_; }
  int32_t errorIndex() const { return errorIndex_; }

  uint32_t ChildCount(int32_t parent) const;
  int32_t Child(int32_t parent, uint32_t row) const;  // parent may be kNoParent

  // The node's text as the raw bytes of the file: "RIFF(WAVE)", "fmt ", "Error".
  std::string Text(int32_t index) const;

 private:
  std::vector<ChunkNode> nodes_;
  std::vector<int32_t> roots_;
  std::vector<int32_t> children_;
  int32_t errorIndex_ = -1;
};

}  // namespace riff
