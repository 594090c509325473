#include "app/chunk_tree_model.h"

#include <QApplication>
#include <QStyle>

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
    for (int i = 0; i < 4; ++i) text.push_back(char((id >> (8 * i)) & 0xFF));
  }
  return QString::fromStdString(inspector::ControlsEscaped(inspector::ToDisplayText(text)));
}

}  // namespace

const riff::ChunkTree ChunkTreeModel::kEmpty;

void ChunkTreeModel::SetDocument(std::shared_ptr<const inspector::Document> document) {
  beginResetModel();
  document_ = std::move(document);
  failureReported_ = false;
  endResetModel();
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
  if (node < 0 || size_t(node) >= tree().size()) return {};
  return createIndex(int(tree().Row(node)), 0, quintptr(node));
}

QModelIndex ChunkTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0) return {};
  const int32_t p = parent.isValid() ? NodeOf(parent) : riff::kNoParent;
  if (uint32_t(row) >= tree().ChildCount(p)) return {};
  return createIndex(row, 0, quintptr(tree().Child(p, uint32_t(row))));
}

QModelIndex ChunkTreeModel::IndexOfNode(int32_t node) const {
  if (node < 0 || size_t(node) >= tree().size()) return {};
  return createIndex(int(tree().Row(node)), 0, quintptr(node));
}

QModelIndex ChunkTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const int32_t p = tree().node(NodeOf(child)).parent;
  if (p == riff::kNoParent) return {};
  return createIndex(int(tree().Row(p)), 0, quintptr(p));
}

int ChunkTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return int(tree().ChildCount(parent.isValid() ? NodeOf(parent) : riff::kNoParent));
}

int ChunkTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool ChunkTreeModel::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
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
