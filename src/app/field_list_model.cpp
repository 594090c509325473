#include "app/field_list_model.h"

#include <algorithm>
#include <climits>

#include "app/tavrel_application.h"
#include "inspector/display_text.h"
#include "riff/narrow.h"

namespace {

constexpr size_t kCacheSize = 512;  // more than a screen of rows

// Names and values as shown: control characters written out rather than drawn as boxes.
QString Q(const std::string& text) {
  const std::string shown = inspector::ControlsEscaped(text);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

FieldListModel::FieldListModel(QObject* parent)
    : QAbstractTableModel(parent), title_(QStringLiteral("Size")), cache_(kCacheSize) {}

void FieldListModel::Show(std::shared_ptr<inspector::FieldRows> rows, const QString& title) {
  beginResetModel();
  rows_ = std::move(rows);
  title_ = title;
  // A view counts its rows in int.
  total_ = rows_ ? riff::ClampTo<int>(rows_->size()) : 0;
  shown_ = static_cast<int>(std::min<qint64>({total_, firstRows_, maxViewRows_}));
  base_ = 0;
  for (Cached& c : cache_) c.row = -1;
  failureReported_ = false;
  endResetModel();
  emit headerDataChanged(Qt::Horizontal, 0, 1);
}

void FieldListModel::Clear() {
  beginResetModel();
  rows_.reset();
  total_ = 0;
  shown_ = 0;
  base_ = 0;
  for (Cached& c : cache_) c.row = -1;
  failureReported_ = false;
  endResetModel();
}

const inspector::FieldItem& FieldListModel::Item(qint64 row) const {
  Cached& slot = cache_[static_cast<size_t>(row) % cache_.size()];
  if (slot.row != row) {
    slot.item = rows_->Row(static_cast<uint64_t>(row));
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
  // Rows are decoded while Qt paints: a row that cannot be is shown empty, and what went
  // wrong is said once the painting is over, once for the rows shown, not at every paint.
  try {
    const inspector::FieldItem& item = Item(row);
    if (column == 0) return Q(item.name);
    return item.value ? Q(*item.value) : QString();
  } catch (...) {
    if (!failureReported_) ReportLater(std::current_exception());
    failureReported_ = true;
    return {};
  }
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
  // A long value is cut in its cell and shown whole in its tooltip (and copied whole). A
  // name the column elides gets its tooltip from the view.
  const QString text = Text(base_ + index.row(), index.column());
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
    const QString text = Text(base_ + row, start.column());
    const bool hit = (flags & Qt::MatchTypeMask) == Qt::MatchExactly ? text.compare(wanted, cs) == 0
                     : (flags & Qt::MatchTypeMask) == Qt::MatchContains
                         ? text.contains(wanted, cs)
                         : text.startsWith(wanted, cs);
    if (hit) found << index(row, start.column());
  }
  return found;
}

bool FieldListModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && shown_ < std::min<qint64>(total_ - base_, maxViewRows_);
}

void FieldListModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  const int more = static_cast<int>(std::min<qint64>(
      {total_ - base_ - shown_, std::max(shown_, firstRows_), maxViewRows_ - shown_}));
  beginInsertRows({}, shown_, shown_ + more - 1);
  shown_ += more;
  endInsertRows();
}

qint64 FieldListModel::MoveWindow(qint64 first) {
  first = std::clamp<qint64>(first, 0, total_ - shown_);
  const qint64 moved = first - base_;
  if (moved == 0) return 0;
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& i : before) {
    const qint64 row = i.row() - moved;
    after << (row >= 0 && row < shown_ ? index(static_cast<int>(row), i.column()) : QModelIndex());
  }
  base_ = first;
  changePersistentIndexList(before, after);
  emit layoutChanged();
  return moved;
}
