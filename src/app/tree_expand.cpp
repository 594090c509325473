#include "app/tree_expand.h"

#include <QScrollBar>
#include <QTreeView>
#include <deque>
#include <utility>

#include "app/chunk_tree_model.h"

namespace {

// Whether a closed list may be opened by this press; counts its rows when it may.
bool Fits(const ChunkTreeModel& model, const QModelIndex& list, uint32_t depthLimit,
          ExpandAllOutcome& out) {
  if (model.DeeperThan(ChunkTreeModel::NodeOf(list), depthLimit)) {
    out.tooDeep = true;
    return false;
  }
  const auto rows = static_cast<uint64_t>(model.rowCount(list));
  if (out.rowsAdded + rows > kExpandAllRows) {
    out.tooMany = true;
    return false;
  }
  out.rowsAdded += rows;
  return true;
}

}  // namespace

ExpandAllOutcome ExpandBelow(QTreeView& tree, const ChunkTreeModel& model, const QModelIndex& start,
                             uint32_t depthLimit) {
  ExpandAllOutcome out;
  if (!start.isValid() || !model.hasChildren(start)) return out;
  if (!tree.isExpanded(start) && !Fits(model, start, depthLimit, out)) return out;
  // Opens the node and lays the view out once when the press is done, not once per list:
  // with the layout pending, each further expand only records its list.
  tree.expandRecursively(start, 0);

  std::deque<std::pair<QModelIndex, uint32_t>> open{{start, 0}};  // lists and their level
  uint64_t looks = 0;
  while (!open.empty()) {
    const auto [list, level] = open.front();
    open.pop_front();
    if (level >= kExpandAllLevels) continue;
    const int rows = model.rowCount(list);
    for (int r = 0; r < rows; ++r) {
      if (++looks > kExpandAllLooks) return out;
      const QModelIndex child = model.index(r, 0, list);
      if (!model.hasChildren(child)) continue;
      if (!tree.isExpanded(child)) {
        if (!Fits(model, child, depthLimit, out)) continue;
        tree.expand(child);
      }
      open.emplace_back(child, level + 1);
    }
  }
  return out;
}

void KeepCurrentInSight(QTreeView& tree) {
  QObject::connect(tree.selectionModel(), &QItemSelectionModel::currentChanged, &tree,
                   [&tree](const QModelIndex& current) {
                     if (!current.isValid()) return;
                     tree.scrollTo(current);
                     const QRect row = tree.visualRect(current);
                     const int width = tree.viewport()->width();
                     if (row.left() >= 0 && row.left() < width) return;
                     // The node's button and text at the left edge of the pane.
                     QScrollBar* sideways = tree.horizontalScrollBar();
                     sideways->setValue(sideways->value() + row.left() - tree.indentation());
                   });
}
