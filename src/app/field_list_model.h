// The field list's rows as a model: a row is decoded only when the view shows it, and the
// view is handed rows in growing pages, so a chunk of millions of fields costs the view
// no more than the rows scrolled through.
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
  static constexpr int kFirstRows = 4096;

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
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  const inspector::FieldItem& Item(qint64 row) const;

  std::shared_ptr<inspector::FieldRows> rows_;
  QString title_;
  qint64 total_ = 0;
  int shown_ = 0;
  // Recently decoded rows, so that painting a row's cells decodes it once.
  struct Cached {
    qint64 row = -1;
    inspector::FieldItem item;
  };
  mutable std::vector<Cached> cache_;
};
