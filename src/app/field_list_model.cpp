#include "app/field_list_model.h"

#include <algorithm>
#include <climits>

namespace {

constexpr size_t kCacheSize = 512;  // more than a screen of rows

QString Q(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

FieldListModel::FieldListModel(QObject* parent)
    : QAbstractTableModel(parent), title_(QStringLiteral("Size")), cache_(kCacheSize) {}

void FieldListModel::Show(std::shared_ptr<inspector::FieldRows> rows, const QString& title) {
  beginResetModel();
  rows_ = std::move(rows);
  title_ = title;
  // A view counts its rows in int.
  total_ = rows_ ? qint64(std::min<uint64_t>(rows_->size(), INT_MAX)) : 0;
  shown_ = int(std::min<qint64>(total_, firstRows_));
  for (Cached& c : cache_) c.row = -1;
  endResetModel();
  emit headerDataChanged(Qt::Horizontal, 0, 1);
}

void FieldListModel::Clear() {
  beginResetModel();
  rows_.reset();
  total_ = 0;
  shown_ = 0;
  for (Cached& c : cache_) c.row = -1;
  endResetModel();
}

const inspector::FieldItem& FieldListModel::Item(qint64 row) const {
  Cached& slot = cache_[size_t(row) % cache_.size()];
  if (slot.row != row) {
    slot.item = rows_->Row(uint64_t(row));
    slot.row = row;
  }
  return slot.item;
}

namespace {

// Characters of a value shown in its cell, and in its tooltip.
constexpr int kMaxCellChars = 256;
constexpr int kMaxTipChars = 65536;

}  // namespace

QString FieldListModel::Text(qint64 row, int column) const {
  if (!rows_ || row < 0 || row >= total_) return {};
  const inspector::FieldItem& item = Item(row);
  if (column == 0) return Q(item.name);
  return item.value ? Q(*item.value) : QString();
}

int FieldListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int FieldListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant FieldListModel::data(const QModelIndex& index, int role) const {
  if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() ||
      index.row() >= shown_)
    return {};
  // A long value is cut in its cell and shown whole in its tooltip (and copied whole).
  const QString text = Text(index.row(), index.column());
  if (text.size() <= kMaxCellChars) return role == Qt::DisplayRole ? QVariant(text) : QVariant();
  if (role == Qt::ToolTipRole) return text.left(kMaxTipChars);
  int cut = kMaxCellChars;
  if (text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut) + QChar(0x2026);
}

QVariant FieldListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QVariant(title_) : QVariant(QString());
}

QModelIndexList FieldListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                      int hits, Qt::MatchFlags flags) const {
  QModelIndexList found;
  if (role != Qt::DisplayRole || !start.isValid() || shown_ == 0) return found;
  const QString wanted = value.toString();
  const Qt::CaseSensitivity cs =
      flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const int limit = std::min(shown_, kMaxSearchRows);
  for (int step = 0; step < limit && (hits < 0 || found.size() < hits); ++step) {
    int row = start.row() + step;
    if (row >= shown_) {
      if (!(flags & Qt::MatchWrap)) break;
      row -= shown_;
    }
    const QString text = Text(row, start.column());
    const bool hit = (flags & Qt::MatchTypeMask) == Qt::MatchExactly ? text.compare(wanted, cs) == 0
                     : (flags & Qt::MatchTypeMask) == Qt::MatchContains
                         ? text.contains(wanted, cs)
                         : text.startsWith(wanted, cs);
    if (hit) found << index(row, start.column());
  }
  return found;
}

bool FieldListModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && shown_ < total_;
}

void FieldListModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || shown_ >= total_) return;
  const int more = int(std::min<qint64>(total_ - shown_, std::max(shown_, firstRows_)));
  beginInsertRows({}, shown_, shown_ + more - 1);
  shown_ += more;
  endInsertRows();
}
