// Showing the selected chunk: labels, then the list summary, the field list or the dump.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTreeView>

#include "app/chunk_tree_model.h"
#include "app/field_copy.h"
#include "app/field_list_model.h"
#include "app/frm_main.h"
#include "app/guarded_call.h"
#include "hexview/hex_view.h"
#include "inspector/document.h"
#include "riff/fourcc.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void TFrmMain::ShowNode(const QModelIndex& node) {
  // What fails while a chunk is read or decoded leaves its views empty, not half filled;
  // the file stays open.
  GuardedCall([&] { ShowNodeViews(node); }, [this] { ClearNodeViews(); });
}

void TFrmMain::ClearNodeViews() {
  fieldList_->Clear();
  hexView->Clear();
  chkView->hide();
  hexView->show();
  for (QLabel* value : {lblFOfs, lblCOfs, lblSize, lblSub}) value->clear();
}

void TFrmMain::ShowNodeViews(const QModelIndex& node) {
  const std::shared_ptr<const inspector::Document>& shown = model_->document();
  if (!node.isValid() || !shown) return;
  const std::string separator = QLocale().decimalPoint().toStdString();
  const int32_t index = ChunkTreeModel::NodeOf(node);
  if (index != hexOnlyFor_) hexOnlyFor_ = -1;
  const inspector::NodeReport report =
      shown->Report(index, itmHex->isChecked() || index == hexOnlyFor_, separator);
  const inspector::ChunkSummary& s = report.summary;
  lblFOfs->setText(Q(s.fileOffset));
  lblCOfs->setText(Q(s.listOffset));
  lblSize->setText(Q(s.size));
  lblSub->setText(Q(s.subchunks));

  if (s.view == inspector::ViewKind::kHexDump) {
    chkView->hide();
    hexView->SetRange(shown, s.dataOffset, s.dataSize, s.values.inFile);
    hexView->show();
    return;
  }
  // The list summary shows no rows; the field list rows that are read as they are shown.
  chkView->setUpdatesEnabled(false);
  fieldList_->Show(report.rows, Q(s.title));
  ShowList();
}

// The common ending of the list summary and the field list.
void TFrmMain::ShowList() {
  chkView->setUpdatesEnabled(true);
  hexView->Clear();
  hexView->hide();
  chkView->show();
}

// Ctrl+C in the field list: the selected rows as "name = value" lines, in list order.
void TFrmMain::CopyFieldRows() {
  ::CopyFieldRows(this, *chkView, *fieldList_);
}

QModelIndex TFrmMain::SelectedNode() const {
  const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? QModelIndex() : selected.first();
}

void TFrmMain::itmHexClick() {
  // The action has toggled its own check mark; show the selection in the new mode. A
  // chunk shown as a dump for bytes found in it goes back to its fields.
  if (hexOnlyFor_ >= 0) itmHex->setChecked(false);
  hexOnlyFor_ = -1;
  ShowNode(SelectedNode());
}

bool TFrmMain::treeMouseDown(Qt::MouseButton button, const QPoint& point) {
  const QModelIndex node = tree->indexAt(point);
  // A press on an expand/collapse button only expands or collapses.
  if (node.isValid() && model_->hasChildren(node)) {
    const QRect row = tree->visualRect(node);
    if (point.x() < row.left() && point.x() >= row.left() - tree->indentation()) return false;
  }
  if (button == Qt::RightButton) {
    itmHex->setChecked(hexOnlyFor_ < 0 && !itmHex->isChecked());
    hexOnlyFor_ = -1;
  }
  if (!node.isValid()) return true;
  if (node == SelectedNode()) {
    ShowNode(node);
  } else {
    tree->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
  }
  tree->setFocus(Qt::MouseFocusReason);
  return button == Qt::RightButton;  // a left press goes on to the tree (drag, double click)
}
