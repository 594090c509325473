/*
 * Shows the cursor's bytes decoded into a two-column name/value table, then four rows placing the
 * cursor and the selection, and copies rows on Ctrl+C. Show gets the value rows from
 * search::CursorValueRows in the checkbox's byte order, appends the position rows and hands them
 * all to Fill. Toggling the checkbox only emits byteOrderChanged, so the owner must call Show
 * again to redraw. RowsText reads the table back for the copy action.
 */
#include "app/values_pane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

std::string OffsetText(uint64_t offset) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(offset));
  // The buffer fits the 16 hex digits of any 64-bit value; offset 255 becomes "255 (0xFF)".
  return std::to_string(offset) + " (0x" + hex + ")";
}

}  // namespace

ValuesPane::ValuesPane(QWidget* parent) : QWidget(parent) {
  chkBigEndian_ = new QCheckBox("&Big-endian", this);
  chkBigEndian_->setObjectName("chkBigEndian");
  table_ = new QTableWidget(0, 2, this);
  table_->setObjectName("tblValues");
  table_->setHorizontalHeaderLabels({"Type", "Value"});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideNone);
  // Each column as wide as its longest text: a long value makes the table scroll
  // sideways rather than be cut.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(false);
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(chkBigEndian_);
  layout->addWidget(table_, 1);
  connect(chkBigEndian_, &QCheckBox::toggled, this, &ValuesPane::byteOrderChanged);
  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  // The shortcut fires only while focus is in this pane or its children, so it does not take Copy
  // away from the window's other panes.
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(copy, &QAction::triggered, this,
          [this] { QApplication::clipboard()->setText(RowsText()); });
  addAction(copy);
}

QSize ValuesPane::sizeHint() const {
  // Wide enough for every number (a u64 has 20 digits) beside its name.
  constexpr int chars = 16 + 24;  // "Selection length" and a value
  // 40 average characters plus 40 pixels of margin; the height is left to the widget's own hint.
  return {fontMetrics().averageCharWidth() * chars + 40, QWidget::sizeHint().height()};
}

bool ValuesPane::bigEndian() const {
  return chkBigEndian_->isChecked();
}

void ValuesPane::SetBigEndian(bool on) {
  chkBigEndian_->setChecked(on);
}

void ValuesPane::Show(const std::vector<uint8_t>& bytes, uint64_t cursor, uint64_t first,
                      uint64_t length) {
  std::vector<search::CursorValue> rows =
      search::CursorValueRows(bytes.data(), bytes.size(), bigEndian());
  rows.push_back({"Cursor", OffsetText(cursor)});
  rows.push_back({"Selection start", OffsetText(first)});
  rows.push_back({"Selection length", std::to_string(length)});
  // The last byte of the selection, inclusive: start 16 with length 4 gives 19.
  rows.push_back({"Selection end", OffsetText(first + length - 1)});
  Fill(rows);
}

void ValuesPane::Clear() {
  table_->setRowCount(0);
}

void ValuesPane::Fill(const std::vector<search::CursorValue>& rows) {
  // Items that already exist are reused and only missing ones are created; lowering the row count
  // drops the surplus rows with their items.
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const auto& row = rows[static_cast<size_t>(r)];
    for (int c = 0; c < 2; ++c) {
      const std::string& text = c == 0 ? row.name : row.value;
      QTableWidgetItem* item = table_->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        table_->setItem(r, c, item);
      }
      item->setText(QString::fromStdString(text));
    }
  }
}

QString ValuesPane::RowsText() const {
  QStringList lines;
  const QModelIndexList selected = table_->selectionModel()->selectedRows();
  for (int r = 0; r < table_->rowCount(); ++r) {
    // With no row selected every row is copied; otherwise only the rows that have a selected index
    // are copied, in table order rather than selection order.
    const bool wanted =
        selected.isEmpty() || std::any_of(selected.begin(), selected.end(),
                                          [r](const QModelIndex& i) { return i.row() == r; });
    if (wanted) lines << table_->item(r, 0)->text() + " = " + table_->item(r, 1)->text();
  }
  return lines.join('\n');
}
