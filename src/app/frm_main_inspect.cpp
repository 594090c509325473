// Showing the selected chunk: labels, then the list summary, the field list or the dump.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTreeView>
#include <QTreeWidget>

#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "hexview/paint_box.h"
#include "inspector/chunk_summary.h"
#include "inspector/field_decoder.h"
#include "riff/fourcc.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void TFrmMain::treeChange(const QModelIndex& node) {
  if (!node.isValid() || !hFile) return;
  const riff::ChunkTree& chunks = model_->tree();
  const int32_t index = ChunkTreeModel::NodeOf(node);
  const riff::ChunkNode& n = chunks.node(index);
  inspector::NodeInfo info;
  info.offset = n.offset;
  if (n.parent != riff::kNoParent) info.parentOffset = chunks.node(n.parent).offset;
  info.childCount = n.childCount;

  const inspector::ChunkSummary s = inspector::Summarize(*hFile, info, defs, itmHex->isChecked());
  chunkPos = s.chunkPos;
  chunkSize = s.chunkSize;
  lblFOfs->setText(Q(s.fileOffset));
  lblCOfs->setText(Q(s.listOffset));
  lblSize->setText(Q(s.size));
  lblSub->setText(Q(s.subchunks));

  switch (s.view) {
    case inspector::ViewKind::kListSummary:
      chkView->setUpdatesEnabled(false);
      chkView->clear();
      ShowList(s.title);
      break;
    case inspector::ViewKind::kHexDump:
      chkView->hide();
      hexView->show();
      layout.cols = 0;  // lay the dump out afresh from its first line
      FormResize();
      hexView->update();
      break;
    case inspector::ViewKind::kFieldList: {
      chkView->setUpdatesEnabled(false);
      chkView->clear();
      const std::string separator = QLocale().decimalPoint().toStdString();
      const auto items = inspector::DecodeFields(*hFile, s.chunkPos + riff::kHeaderSize, defs,
                                                 *s.description, s.chunkSize, separator);
      QList<QTreeWidgetItem*> rows;
      rows.reserve(qsizetype(items.size()));
      for (const auto& item : items) {
        QStringList texts{Q(item.name)};
        if (item.value) texts << Q(*item.value);
        rows << new QTreeWidgetItem(texts);
      }
      chkView->addTopLevelItems(rows);
      ShowList(s.title);
      break;
    }
  }
}

// The common ending of the list summary and the field list.
void TFrmMain::ShowList(const std::string& title) {
  chkView->headerItem()->setText(0, Q(title));
  chkView->headerItem()->setText(1, QString());
  chkView->setUpdatesEnabled(true);
  if (!bar->isHidden()) {
    bar->setEnabled(false);
    bar->hide();
  }
  hexView->hide();
  chkView->show();
}

void TFrmMain::itmHexClick() {
  // The action has toggled its own check mark; show the selection in the new mode.
  treeChange(tree->selectionModel()->currentIndex());
}

bool TFrmMain::treeMouseDown(Qt::MouseButton button, const QPoint& point) {
  const QModelIndex node = tree->indexAt(point);
  // A press on an expand/collapse button only expands or collapses.
  if (node.isValid() && model_->hasChildren(node)) {
    const QRect row = tree->visualRect(node);
    if (point.x() < row.left() && point.x() >= row.left() - tree->indentation()) return false;
  }
  if (button == Qt::RightButton) itmHex->setChecked(!itmHex->isChecked());
  if (!node.isValid()) return true;
  if (node == tree->selectionModel()->currentIndex()) {
    treeChange(node);
  } else {
    tree->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
  }
  tree->setFocus(Qt::MouseFocusReason);
  return button == Qt::RightButton;  // a left press goes on to the tree (drag, double click)
}
