/*
 * Keeps a two-column table of names and values readable at any width and pages through a list
 * longer than the rows its model holds at once. FitColumns sizes the name column from the content
 * and header size hints. It runs on every resize, and after each model reset through a zero-delay
 * timer. When the vertical scroll bar reaches either end, a FieldListModel's window is moved by
 * half its rows and the scroll value is pulled back by the count MoveWindow returns. Home and End
 * move the window to the list's ends before the table goes to its first or last row. Tooltips show
 * a cell's text only where the column cuts it.
 */
#include "app/field_list_view.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "app/field_list_model.h"

// Long text is elided at its right end; the name column is sized by hand or by FitColumns, and the
// value column stretches over whatever width remains.
FieldListView::FieldListView(QWidget* parent) : QTableView(parent) {
  setTextElideMode(Qt::ElideRight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(true);
}

void FieldListView::setModel(QAbstractItemModel* rows) {
  QTableView::setModel(rows);
  // With no model there is no reset signal to follow.
  if (!rows) return;
  // Rows are measured once the view has taken in the new ones.
  connect(rows, &QAbstractItemModel::modelReset, this,
          [this] { QTimer::singleShot(0, this, [this] { FitColumns(); }); });
}

void FieldListView::FitColumns() {
  // Works from size hints, so the rows must already be in the view; with fewer than two columns
  // there is nothing to share.
  if (!model() || model()->columnCount() < 2) return;
  const int width = viewport()->width();
  const int names = sizeHintForColumn(0);
  const int values = sizeHintForColumn(1);
  const int header = horizontalHeader()->sectionSizeHint(0);
  const int wanted = std::max(names, header);
  // Example: a 500-pixel viewport with values wanting 400 gives room max(100, 200) = 200, so names
  // wanting 260 get 200; with values wanting 150 the room is 350, and the names get their full
  // 260.
  const int room = std::max(width - values, width * 2 / 5);
  // Kept at least 1 pixel wide even when the viewport has no width yet.
  horizontalHeader()->resizeSection(0, std::max(std::min(wanted, room), 1));
}

void FieldListView::verticalScrollbarValueChanged(int value) {
  QTableView::verticalScrollbarValueChanged(value);  // fetches more rows where it can
  // Only a FieldListModel has a window to move; any other model scrolls as a plain table.
  auto* rows = qobject_cast<FieldListModel*>(model());
  if (!rows) return;
  QScrollBar* scroll = verticalScrollBar();
  // At either end of the rows the view holds, the list moves by half of them under it.
  const qint64 half = std::max(rows->rowCount() / 2, 1);
  qint64 moved = 0;
  // value > 0 keeps a list with no scroll range (maximum 0) from counting as at its end while it
  // sits at its start.
  if (value == scroll->maximum() && value > 0 && rows->RowsAfter())
    moved = rows->MoveWindow(rows->firstRow() + half);
  else if (value == 0 && rows->RowsBefore())
    moved = rows->MoveWindow(rows->firstRow() - half);
  // setValue re-enters this method through the scroll bar's signal when the value changes, so a
  // new value that is again at an end moves the window again.
  if (moved != 0) scroll->setValue(static_cast<int>(value - moved));
}

void FieldListView::keyPressEvent(QKeyEvent* event) {
  const bool home = event->key() == Qt::Key_Home, end = event->key() == Qt::Key_End;
  if (home || end) {
    // The list's ends, not the row's: the window of rows moves there first.
    if (auto* rows = qobject_cast<FieldListModel*>(model()))
      rows->MoveWindow(home ? 0 : rows->totalRows());
    // Ctrl is added so the table moves to the first or last row of the model rather than to the
    // first or last column of the current row.
    QKeyEvent toEnd(event->type(), event->key(), event->modifiers() | Qt::ControlModifier,
                    event->text(), event->isAutoRepeat(), static_cast<ushort>(event->count()));
    QTableView::keyPressEvent(&toEnd);
    // The original event takes over the result of the copy, so the widgets above see it as handled
    // or not.
    event->setAccepted(toEnd.isAccepted());
    return;
  }
  QTableView::keyPressEvent(event);
}

void FieldListView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitColumns();
}

QString FieldListView::CellToolTip(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const QVariant own = index.data(Qt::ToolTipRole);
  // A tooltip the model gives always wins, even for text that fits.
  if (own.isValid()) return own.toString();
  const QString text = index.data(Qt::DisplayRole).toString();
  // The cell's text is drawn inside a margin on either side.
  const int room = columnWidth(index.column()) -
                   2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  // Example: a 300-pixel column with a 2-pixel focus margin leaves 300 - 2*(2+1) = 294 pixels;
  // text 310 pixels wide gets a tooltip, text 290 wide gets none.
  return fontMetrics().horizontalAdvance(text) > room ? text : QString();
}

bool FieldListView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = CellToolTip(indexAt(help->pos()));
    // An empty tip hides any tip left from another cell; returning true keeps the table's own
    // tooltip handling out either way.
    if (tip.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      // The cell's rectangle ties the tip to the cell, so the tip is hidden when the mouse leaves
      // it.
      QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(indexAt(help->pos())));
    }
    return true;
  }
  return QTableView::viewportEvent(event);
}
