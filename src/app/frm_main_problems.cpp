// The faults the walk met: listed from the status bar; choosing one selects its chunk.
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "inspector/display_text.h"

namespace {
// A menu of a few hundred entries is still usable; the rest are counted.
constexpr size_t kMaxListed = 200;
}  // namespace

void TFrmMain::ShowProblems() {
  const std::vector<riff::Problem>& problems = model_->tree().problems();
  QMenu list(this);
  list.setObjectName("mnuProblems");
  for (size_t i = 0; i < problems.size() && i < kMaxListed; ++i) {
    const QString text = QString::fromStdString(inspector::ToDisplayText(problems[i].text));
    QAction* item = list.addAction(text);
    connect(item, &QAction::triggered, this, [this, i] { SelectProblem(i); });
  }
  if (problems.size() > kMaxListed)
    list.addAction(tr("... and %1 more").arg(problems.size() - kMaxListed))->setEnabled(false);
  list.exec(btnProblems->mapToGlobal(QPoint(0, 0)) - QPoint(0, list.sizeHint().height()));
}

void TFrmMain::SelectProblem(size_t problem) {
  const riff::ChunkTree& chunks = model_->tree();
  if (problem >= chunks.problems().size() || chunks.empty()) return;
  int32_t node = chunks.problems()[problem].node;
  // A fault that belongs to no chunk is shown at the end of the tree, where the walk
  // stopped.
  if (node < 0 || static_cast<size_t>(node) >= chunks.size())
    node = chunks.Child(riff::kNoParent, chunks.ChildCount(riff::kNoParent) - 1);
  const QModelIndex index = model_->Reveal(node);
  if (!model_->DeeperThan(node, expandDepthLimit_))
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree->expand(up);
  tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  tree->scrollTo(index);
  tree->setFocus();
}
