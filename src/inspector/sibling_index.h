// Finds, for a chunk, the nearest earlier chunk of an id in the same list, as layouts that
// choose by an earlier chunk need. Looking back step by step costs up to kMaxSiblingsBack
// steps a chunk, which is nothing for one selection but a great deal for every chunk of a
// list of millions; the index answers with a binary search instead.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "riff/chunk_tree.h"

namespace inspector {

// How far back among a chunk's earlier siblings a layout looks for the chunk it chooses by.
inline constexpr uint32_t kMaxSiblingsBack = 1024;

// The nearest sibling before `node` whose id is `id`, at most kMaxSiblingsBack back,
// found by stepping back.
std::optional<int32_t> NearestSiblingBefore(const riff::ChunkTree& tree, int32_t node, uint32_t id);

class SiblingIndex final {
 public:
  // The tree must outlive the index and stay as it is.
  explicit SiblingIndex(const riff::ChunkTree& tree) : tree_(tree) {}
  SiblingIndex(const SiblingIndex&) = delete;
  SiblingIndex& operator=(const SiblingIndex&) = delete;

  // The same as NearestSiblingBefore. The first look-up of an id in a list lists the
  // list's chunks of that id once.
  std::optional<int32_t> Before(int32_t node, uint32_t id);

 private:
  const riff::ChunkTree& tree_;
  // The nodes of each id among the children of a parent, in file order.
  std::map<std::pair<int32_t, uint32_t>, std::vector<int32_t>> nodes_;
};

}  // namespace inspector
