/*
 * Copies the selected rows of the field table to the clipboard as "name = value" lines.
 * SelectedRanges turns the view's selection into sorted, merged row ranges. CopyFieldRows counts
 * those rows and asks first when there are more than kCopyAskRows. For such a copy it shows a
 * window-modal progress box that can cancel it. It then reads each row's two texts from the model.
 */
#include "app/field_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/busy_cursor.h"
#include "app/field_list_model.h"

namespace {

constexpr int64_t kRowsPerStep = 4096;  // rows copied between two looks at the progress box

// The selected rows as ranges in list order, without building an index per row.
std::vector<std::pair<int, int>> SelectedRanges(const QTableView& view) {
  std::vector<std::pair<int, int>> ranges;
  for (const QItemSelectionRange& range : view.selectionModel()->selection())
    ranges.emplace_back(range.top(), range.bottom());
  std::sort(ranges.begin(), ranges.end());
  // Ranges of a row selection may overlap: merge them so that a row is copied once.
  std::vector<std::pair<int, int>> merged;
  for (const auto& r : ranges) {
    // Overlapping and adjacent ranges are merged. (0,4),(3,6),(5,9) becomes (0,6) and then (0,9).
    if (!merged.empty() && r.first <= merged.back().second + 1)
      merged.back().second = std::max(merged.back().second, r.second);
    else
      merged.push_back(r);
  }
  return merged;
}

}  // namespace

void CopyFieldRows(QWidget* parent, const QTableView& view, const FieldListModel& rows) {
  const std::vector<std::pair<int, int>> ranges = SelectedRanges(view);
  int64_t count = 0;
  for (const auto& [top, bottom] : ranges) count += bottom - top + 1;
  // An empty selection copies nothing and leaves the clipboard as it was.
  if (count == 0) return;
  std::unique_ptr<QProgressDialog> progress;
  if (count > kCopyAskRows) {
    QMessageBox ask(QMessageBox::Question, "Copy",
                    QString("Copy %L1 rows to the clipboard? That may take a while and much "
                            "memory.")
                        .arg(count),
                    QMessageBox::Yes | QMessageBox::No, parent);
    ask.setObjectName("copyAskBox");
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) return;
    // Progress is counted in thousandths of the rows.
    progress = std::make_unique<QProgressDialog>("Copying rows…", "Cancel", 0, 1000, parent);
    progress->setObjectName("copyProgress");
    progress->setWindowModality(Qt::WindowModal);
    // The box only appears once copying has taken more than 300 ms.
    progress->setMinimumDuration(300);
  }
  BusyCursor busy;
  QString text;
  int64_t done = 0;
  bool cancelled = false;
  for (const auto& [top, bottom] : ranges) {
    for (int row = top; row <= bottom && !cancelled; ++row) {
      // View rows count from the start of the model's window; firstRow() turns them into list
      // rows.
      const qint64 at = rows.firstRow() + row;
      text += rows.Text(at, 0) + " = " + rows.Text(at, 1) + "\n";
      // The box is updated every kRowsPerStep rows. For 200000 rows, the first update at done =
      // 4096 sets 4096 * 1000 / 200000 = 20.
      if (progress && ++done % kRowsPerStep == 0) {
        progress->setValue(static_cast<int>(done * 1000 / count));
        cancelled = progress->wasCanceled();
      }
    }
  }
  busy.End();
  // A cancelled copy throws away the text built so far.
  if (!cancelled) QGuiApplication::clipboard()->setText(text);
}
