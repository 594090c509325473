// The faults the walk met: listed from the status bar; choosing one selects its chunk.
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "inspector/display_text.h"

namespace {
// A menu of a few hundred entries is still usable; the rest are counted.
constexpr size_t kMaxListed = 200;
}  // namespace

QIcon TFrmMain::SeverityIcon(riff::Severity severity) {
  return QApplication::style()->standardIcon(severity == riff::Severity::kWarning
                                                 ? QStyle::SP_MessageBoxWarning
                                                 : QStyle::SP_MessageBoxCritical);
}

void TFrmMain::ShowProblemsButton() {
  const std::vector<riff::Problem>& problems = model_->tree().problems();
  const size_t n = problems.size();
  if (n == 0) return;
  // Warnings alone say that nothing is lost; one error makes them all problems.
  const bool errors = riff::HasError(problems);
  if (errors)
    btnProblems->setText(n == 1 ? tr("1 problem") : tr("%1 problems").arg(n));
  else
    btnProblems->setText(n == 1 ? tr("1 warning") : tr("%1 warnings").arg(n));
  btnProblems->setIcon(SeverityIcon(errors ? riff::Severity::kError : riff::Severity::kWarning));
  btnProblems->show();
}

void TFrmMain::ShowProblems() {
  const std::vector<riff::Problem>& problems = model_->tree().problems();
  QMenu list(this);
  list.setObjectName("mnuProblems");
  for (size_t i = 0; i < problems.size() && i < kMaxListed; ++i) {
    const QString text = QString::fromStdString(inspector::ToDisplayText(problems[i].text));
    QAction* item = list.addAction(SeverityIcon(problems[i].severity()), text);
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
