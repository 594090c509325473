// The field list's rows as a model: a row is decoded only when the view shows it. The
// view is handed rows in growing pages as it is scrolled, and never more than a window of
// kMaxViewRows rows (it keeps a few bytes per row): a longer list moves that window over
// itself, so that any number of rows scrolls in bounded memory.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <vector>

#include "inspector/field_rows.h"

class FieldListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Rows handed to the view at first; each fetch adds as many as it holds, or this many.
  static constexpr int kFirstRows = 1 << 22;
  void setFirstRows(int rows) { firstRows_ = rows; }
  // The most rows the view is ever handed.
  static constexpr int kMaxViewRows = 1 << 22;
  void setMaxViewRows(int rows) { maxViewRows_ = rows; }
  // The list row shown as the view's row 0.
  qint64 firstRow() const { return base_; }
  // Moves the window of rows so that it starts at `first` (kept within the list), keeping
  // the view's current and selected rows on the same list rows where they stay inside.
  // Returns how many rows the window moved.
  qint64 MoveWindow(qint64 first);
  // Whether rows lie beyond the window on either side once the window is full.
  bool RowsAfter() const { return base_ + shown_ < total_ && shown_ >= maxViewRows_; }
  bool RowsBefore() const { return base_ > 0; }

  explicit FieldListModel(QObject* parent = nullptr);

  // Shows `rows` (none: an empty list) under the header `title`.
  void Show(std::shared_ptr<inspector::FieldRows> rows, const QString& title);
  // Forgets the rows, which read from a file that is about to close.
  void Clear();

  // Every row the chunk has, handed to the view or not.
  qint64 totalRows() const { return total_; }
  // The texts of a row, decoded (or taken from the recent rows).
  QString Text(qint64 row, int column) const;
  QString title() const { return title_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Keyboard search in the view: rows from `start` on (wrapping when asked), at most
  // kMaxSearchRows of them, so that a key press never decodes millions of rows.
  static constexpr int kMaxSearchRows = 10000;
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                        Qt::MatchFlags flags) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  const inspector::FieldItem& Item(qint64 row) const;

  std::shared_ptr<inspector::FieldRows> rows_;
  QString title_;
  qint64 total_ = 0;
  int shown_ = 0;
  qint64 base_ = 0;
  int firstRows_ = kFirstRows;
  int maxViewRows_ = kMaxViewRows;
  // Recently decoded rows, so that painting a row's cells decodes it once.
  struct Cached {
    qint64 row = -1;
    inspector::FieldItem item;
  };
  mutable std::vector<Cached> cache_;
  mutable bool failureReported_ = false;  // a row failed to decode since the last Show
};
