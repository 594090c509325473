// "Expand all below" for the chunk tree, bounded: a press opens lists level by level, at
// most 64 levels below the node and at most 100,000 new rows, and never a list nested
// deeper than the window's stack can lay out. A list whose rows do not fit stays closed.
#pragma once

#include <cstdint>

class ChunkTreeModel;
class QModelIndex;
class QTreeView;

inline constexpr uint32_t kExpandAllLevels = 64;
inline constexpr uint64_t kExpandAllRows = 100000;
// Nodes looked at per press, expanded or not: bounds a press below lists already open.
inline constexpr uint64_t kExpandAllLooks = 1000000;

struct ExpandAllOutcome {
  uint64_t rowsAdded = 0;  // rows the press made visible
  bool tooDeep = false;    // a list lay deeper than the depth limit and stayed closed
  bool tooMany = false;    // a list did not fit the rows left and stayed closed
};

ExpandAllOutcome ExpandBelow(QTreeView& tree, const ChunkTreeModel& model, const QModelIndex& start,
                             uint32_t depthLimit);

// Scrolls the tree sideways to the current node's text whenever the current node changes,
// so that a deep node moved to with the keys is in sight, not off in its indentation.
void KeepCurrentInSight(QTreeView& tree);
