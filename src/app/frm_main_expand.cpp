// Expanding the tree within what the window's stack can lay out.
#include <QTimer>
#include <QTreeView>

#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "app/tree_expand.h"

void TFrmMain::treeExpanded(const QModelIndex& node) {
  // Every road to an expansion ends here: the button, the keys, a double click and
  // scrolling to a node inside closed lists. A list too deep is closed again before the
  // view lays out anything below it.
  if (!model_->DeeperThan(ChunkTreeModel::NodeOf(node), expandDepthLimit_)) return;
  tree->collapse(node);
  if (tooDeepPending_) return;
  tooDeepPending_ = true;
  // Shown once the view's own handling is over, not from inside it.
  QTimer::singleShot(0, this, [this] {
    tooDeepPending_ = false;
    ShowTooDeep();
  });
}

void TFrmMain::ExpandAllBelow() {
  const QModelIndex current = tree->currentIndex();
  if (!current.isValid()) return;
  if (ExpandBelow(*tree, *model_, current, expandDepthLimit_).tooDeep) ShowTooDeep();
}

void TFrmMain::ShowTooDeep() {
  ShowError("Lists nested more than " + std::to_string(expandDepthLimit_) +
            " levels deep cannot be expanded.");
}
