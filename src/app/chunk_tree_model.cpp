#include "app/chunk_tree_model.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/tavrel_application.h"
#include "inspector/display_text.h"
#include "riff/fourcc.h"

namespace {

// A node's text as the tree shows it. A zero byte ends the text of an id, so an id of
// zero bytes would be a blank row: a chunk's id is shown as its four bytes, with control
// bytes written out.
QString ShownText(const riff::ChunkTree& tree, int32_t node) {
  std::string text = tree.Text(node);
  const uint32_t id = tree.node(node).id;
  if (!tree.IsError(node) && !riff::IsContainer(id) && text.size() < 4) {
    text.clear();
    for (int i = 0; i < 4; ++i) text.push_back(static_cast<char>((id >> (8 * i)) & 0xFF));
  }
  return QString::fromStdString(inspector::ControlsEscaped(inspector::ToDisplayText(text)));
}

}  // namespace

const riff::ChunkTree ChunkTreeModel::kEmpty;

void ChunkTreeModel::SetDocument(std::shared_ptr<const inspector::Document> document) {
  beginResetModel();
  document_ = std::move(document);
  windows_.clear();
  failureReported_ = false;
  endResetModel();
}

ChunkTreeModel::Window ChunkTreeModel::WindowOf(int32_t parent) const {
  if (const auto moved = windows_.find(parent); moved != windows_.end()) return moved->second;
  return {0, std::min(tree().ChildCount(parent), maxListRows_)};
}

uint32_t ChunkTreeModel::FirstShown(int32_t parent) const {
  return WindowOf(parent).first;
}

uint32_t ChunkTreeModel::ShownCount(int32_t parent) const {
  return WindowOf(parent).count;
}

int64_t ChunkTreeModel::MoveWindow(int32_t parent, int64_t first) {
  const uint32_t children = tree().ChildCount(parent);
  Window w = WindowOf(parent);
  first =
      std::clamp<int64_t>(first, 0, static_cast<int64_t>(children) - static_cast<int64_t>(w.count));
  const int64_t moved = first - static_cast<int64_t>(w.first);
  if (moved == 0) return 0;
  const QModelIndex at = parent == riff::kNoParent ? QModelIndex() : IndexOf(parent);
  const bool seen = parent == riff::kNoParent || at.isValid();
  const auto set = [&](Window next) {
    if (next.first == 0 && next.count == std::min(children, maxListRows_))
      windows_.erase(parent);
    else
      windows_[parent] = next;
  };
  if (!seen) {  // no view holds rows of a list outside its parent's window
    set({static_cast<uint32_t>(first), w.count});
    return moved;
  }
  // Rows leave at one end and enter at the other; a jump wider than the window replaces
  // every row.
  const uint32_t step = static_cast<uint32_t>(std::min<int64_t>(std::abs(moved), w.count));
  const uint32_t kept = w.count - step;
  const uint32_t full = w.count;
  if (moved > 0) {
    beginRemoveRows(at, 0, static_cast<int>(step) - 1);
    set({w.first + step, kept});
    endRemoveRows();
    beginInsertRows(at, static_cast<int>(kept), static_cast<int>(full) - 1);
    set({static_cast<uint32_t>(first), full});
    endInsertRows();
  } else {
    beginRemoveRows(at, static_cast<int>(kept), static_cast<int>(full) - 1);
    set({w.first, kept});
    endRemoveRows();
    beginInsertRows(at, 0, static_cast<int>(step) - 1);
    set({static_cast<uint32_t>(first), full});
    endInsertRows();
  }
  return moved;
}

QModelIndex ChunkTreeModel::Reveal(int32_t node) {
  if (node < 0 || static_cast<size_t>(node) >= tree().size()) return {};
  // From the top down, so that each list is shown before its window is moved.
  std::vector<int32_t> path;
  for (int32_t n = node; n != riff::kNoParent; n = tree().node(n).parent) path.push_back(n);
  for (auto n = path.rbegin(); n != path.rend(); ++n) {
    const int32_t parent = tree().node(*n).parent;
    const uint32_t row = tree().Row(*n);
    const Window w = WindowOf(parent);
    if (row < w.first || row >= w.first + w.count)
      MoveWindow(parent, static_cast<int64_t>(row) - static_cast<int64_t>(w.count / 2));
  }
  return IndexOf(node);
}

bool ChunkTreeModel::DeeperThan(int32_t node, uint32_t levels) const {
  // Each level of nesting costs at least a list's 12-byte header, so a node whose header
  // lies at offset o is at most o / 12 + 1 deep: the walk up the parents stops as soon as
  // that settles the answer, and after at most `levels` steps.
  uint64_t above = 0;  // levels between `node` and `n`
  for (int32_t n = node;;) {
    const riff::ChunkNode& c = tree().node(n);
    if (above + c.offset / 12 + 1 <= levels) return false;
    if (c.parent == riff::kNoParent) return above + 1 > levels;
    if (++above + 1 > levels) return true;
    n = c.parent;
  }
}

QModelIndex ChunkTreeModel::IndexOf(int32_t node) const {
  if (node < 0 || static_cast<size_t>(node) >= tree().size()) return {};
  int row = -1;
  for (int32_t n = node; n != riff::kNoParent; n = tree().node(n).parent) {
    const Window w = WindowOf(tree().node(n).parent);
    const uint32_t inList = tree().Row(n);
    if (inList < w.first || inList >= w.first + w.count) return {};
    if (n == node) row = static_cast<int>(inList - w.first);
  }
  return createIndex(row, 0, static_cast<quintptr>(node));
}

QModelIndex ChunkTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0) return {};
  const int32_t p = parent.isValid() ? NodeOf(parent) : riff::kNoParent;
  const Window w = WindowOf(p);
  if (static_cast<uint32_t>(row) >= w.count) return {};
  return createIndex(row, 0,
                     static_cast<quintptr>(tree().Child(p, w.first + static_cast<uint32_t>(row))));
}

QModelIndex ChunkTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const int32_t p = tree().node(NodeOf(child)).parent;
  if (p == riff::kNoParent) return {};
  const int64_t row = static_cast<int64_t>(tree().Row(p)) - WindowOf(tree().node(p).parent).first;
  return createIndex(static_cast<int>(row), 0, static_cast<quintptr>(p));
}

int ChunkTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(ShownCount(parent.isValid() ? NodeOf(parent) : riff::kNoParent));
}

int ChunkTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool ChunkTreeModel::hasChildren(const QModelIndex& parent) const {
  if (parent.column() > 0) return false;
  return tree().ChildCount(parent.isValid() ? NodeOf(parent) : riff::kNoParent) > 0;
}

QVariant ChunkTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int32_t node = NodeOf(index);
  if (role == Qt::DisplayRole) {
    try {
      return ShownText(tree(), node);
    } catch (...) {
      // Said after the painting, and once, not at every paint.
      if (!failureReported_) ReportLater(std::current_exception());
      failureReported_ = true;
      return {};
    }
  }
  if (role == Qt::UserRole) return QVariant::fromValue<qulonglong>(tree().node(node).offset);
  if (role == Qt::DecorationRole || role == Qt::ToolTipRole) {
    const std::optional<uint64_t> inFile = tree().DataInFile(node);
    if (!inFile) return {};
    if (role == Qt::DecorationRole)
      return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return tr("Cut short by the end of the file: %1 of its %2 bytes are in the file")
        .arg(*inFile)
        .arg(tree().DataSize(node));
  }
  return {};
}

QVariant ChunkTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Read out by assistive technology even while the header is hidden.
  if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
    return QStringLiteral("Chunk");
  return {};
}
