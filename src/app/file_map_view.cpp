/*
 * Draws a document's chunk tree as a strip at the widget's scale and turns pointer and key input
 * into chunk choices. SetDocument drops the selection and the dump range, then rebuilds a
 * preview::FileMap with one column per pixel of width; resizes rebuild it only when the width
 * changes. Each paint fills the background, then the runs of chunk kinds band by band, then the
 * problem marks, the dump's bar and the selected chunk's outline, in the rows that MarkRect,
 * BandRect and VisibleBarRect describe. ChunkAt maps a point back to a chunk for tooltips and
 * clicks, and the arrow keys walk the tree from the selection. Both report through chunkChosen and
 * leave selected_ for SetSelected to change.
 */
#include "app/file_map_view.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/byte_count.h"
#include "inspector/display_text.h"
#include "inspector/document.h"

namespace {

constexpr int kMarkHeight = 5;  // problem marks above the bands
constexpr int kBarHeight = 4;   // the dump's bytes below them
// The smallest band height the size hints ask for.
constexpr int kMinBandHeight = 6;

}  // namespace

const QColor FileMapView::kProblemColor(0xE0, 0x00, 0x00);

// StrongFocus lets the arrow keys reach the map after a click or Tab; the Fixed vertical policy
// takes the height from sizeHint while the width follows the window.
FileMapView::FileMapView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAutoFillBackground(false);
  setAccessibleName("File map");
  setAccessibleDescription(
      "The file's chunks drawn to scale; arrow keys choose the next chunk, its parent or "
      "its first subchunk");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor FileMapView::KindColor(preview::ChunkKind kind) {
  using preview::ChunkKind;
  switch (kind) {
    case ChunkKind::kNone:
      // kNone gives an invalid colour; DrawBands paints no kNone run.
      return {};
    case ChunkKind::kList:
      return {0xA8, 0xB4, 0xC8};
    case ChunkKind::kHeader:
      return {0xF0, 0xA0, 0x30};
    case ChunkKind::kData:
      return {0x3C, 0x8C, 0x3C};
    case ChunkKind::kIndex:
      return {0x8C, 0x4C, 0xC8};
    case ChunkKind::kMetadata:
      return {0x30, 0xA0, 0xC0};
    case ChunkKind::kPadding:
      return {0xD8, 0xD8, 0xD8};
    case ChunkKind::kUnknown:
      return {0xA0, 0x70, 0x50};
    case ChunkKind::kTrailing:
      return {0x60, 0x60, 0x60};
    case ChunkKind::kMissing:
      return {0xD0, 0x40, 0x40};
  }
  // Reached only for a value outside the enumerators, giving an invalid colour.
  return {};
}

void FileMapView::SetDocument(std::shared_ptr<const inspector::Document> document) {
  document_ = std::move(document);
  // Node indices and offsets of the previous document do not apply to the new one, so the
  // selection and the dump range start empty.
  selected_ = preview::kNoChunk;
  visibleLength_ = 0;
  Relayout();
  update();
}

void FileMapView::SetSelected(int32_t node) {
  // Repaints only when the selection changes.
  if (node == selected_) return;
  selected_ = node;
  update();
}

void FileMapView::SetVisibleRange(uint64_t offset, uint64_t length) {
  if (offset == visibleOffset_ && length == visibleLength_) return;
  visibleOffset_ = offset;
  visibleLength_ = length;
  // Only the bottom bar shows the range, so only its rectangle is repainted.
  update(VisibleBarRect());
}

void FileMapView::Relayout() {
  // The width, at least 1, is the map's column count, so one column is one pixel wide; with no
  // document the map is default-built.
  map_ = document_ ? preview::FileMap(document_->tree(), std::max(width(), 1), kMaxBands)
                   : preview::FileMap();
}

void FileMapView::resizeEvent(QResizeEvent*) {
  // Only a change of width needs a new layout: a change of height moves the bands but not the
  // columns.
  if (document_ && width() != map_.columns()) Relayout();
}

int FileMapView::BandHeight() const {
  const int bands = std::max(map_.bands(), 1);
  // Example: a widget 45 pixels high with 3 bands gives (45 - 5 - 4) / 3 = 12 pixels per band; the
  // height never drops below 1 pixel.
  return std::max((height() - kMarkHeight - kBarHeight) / bands, 1);
}

QRect FileMapView::MarkRect() const {
  return {0, 0, width(), kMarkHeight};
}

QRect FileMapView::BandRect(int band) const {
  const int h = BandHeight();
  return {0, kMarkHeight + band * h, width(), h};
}

QRect FileMapView::VisibleBarRect() const {
  return {0, height() - kBarHeight, width(), kBarHeight};
}

QSize FileMapView::sizeHint() const {
  // Five bands of two thirds of a text line, but at least kMinBandHeight; a 15-pixel line gives
  // 10-pixel bands and a height of 5 + 50 + 4 = 59.
  const int band = std::max(fontMetrics().height() * 2 / 3, kMinBandHeight);
  return {400, kMarkHeight + 5 * band + kBarHeight};
}

QSize FileMapView::minimumSizeHint() const {
  // Room for two bands of the smallest height: 5 + 12 + 4 = 21 pixels.
  return {40, kMarkHeight + 2 * kMinBandHeight + kBarHeight};
}

int FileMapView::BandOf(int32_t node) const {
  if (!document_) return 0;
  const riff::ChunkTree& tree = document_->tree();
  // Counts ancestors but stops at the last band, so with 6 bands a node with eight ancestors is
  // drawn in band 5; with no bands at all the result is 0.
  int depth = 0;
  for (int32_t up = tree.node(node).parent; up != riff::kNoParent && depth < map_.bands() - 1;
       up = tree.node(up).parent)
    ++depth;
  return depth;
}

void FileMapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The background is filled on every paint, so a view with no document shows an empty strip.
  painter.fillRect(rect(), palette().base());
  if (!document_) return;
  DrawBands(painter);
  DrawMarks(painter);
}

void FileMapView::DrawBands(QPainter& painter) const {
  const int columns = map_.columns();
  for (int band = 0; band < map_.bands(); ++band) {
    const QRect row = BandRect(band);
    // Runs of one kind as one rectangle; a line of the background between the bands.
    for (int c = 0; c < columns;) {
      const preview::ChunkKind kind = map_.At(band, c);
      int end = c + 1;
      while (end < columns && map_.At(band, end) == kind) ++end;
      if (kind != preview::ChunkKind::kNone) {
        // Columns are pixels, so x and width come straight from the run; the height is one pixel
        // short of the band but never below 1.
        const QRect cells(c, row.top(), end - c, std::max(row.height() - 1, 1));
        if (kind == preview::ChunkKind::kMissing) {
          // Missing chunks get a diagonal hatch in their colour instead of a solid fill.
          painter.fillRect(cells, QBrush(KindColor(kind), Qt::BDiagPattern));
        } else {
          painter.fillRect(cells, KindColor(kind));
        }
      }
      c = end;
    }
  }
}

void FileMapView::DrawMarks(QPainter& painter) const {
  for (int column : map_.problemColumns())
    painter.fillRect(QRect(column - 1, 0, 3, kMarkHeight), kProblemColor);
  if (visibleLength_ > 0) {
    const int from = map_.ColumnOf(visibleOffset_);
    // The column of the last byte shown, so a range that ends exactly where a column starts does
    // not reach into that column.
    const int to = map_.ColumnOf(visibleOffset_ + visibleLength_ - 1);
    const QRect bar = VisibleBarRect();
    // The bar starts one pixel below its rectangle's top, leaving a line of the background between
    // it and the bands.
    painter.fillRect(QRect(from, bar.top() + 1, to - from + 1, bar.height() - 1),
                     palette().highlight());
  }
  // The index is checked against the tree's size before use, because SetSelected takes any value;
  // error nodes get no outline.
  if (selected_ != preview::kNoChunk && document_ &&
      static_cast<size_t>(selected_) < document_->tree().size() &&
      !document_->tree().IsError(selected_)) {
    const riff::ChunkTree& tree = document_->tree();
    const uint64_t offset = tree.node(selected_).offset;
    // A chunk of zero length counts as one byte, so that offset + extent - 1 does not fall before
    // offset.
    const uint64_t extent = std::max<uint64_t>(preview::NodeExtent(tree, selected_), 1);
    const int from = map_.ColumnOf(offset);
    const int to = map_.ColumnOf(offset + extent - 1);
    const QRect band = BandRect(BandOf(selected_));
    QPen pen(palette().color(QPalette::Text), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // At least 3 pixels wide, so that a chunk of one column still shows its outline.
    const int left = std::max(from - 1, 0);
    // Example: a chunk in column 50 gives left 49 and right 51; in column 0 it gives left 0 and
    // right 2. The right edge is kept inside the widget.
    const int right = std::min(std::max(to + 1, left + 2), width() - 1);
    painter.drawRect(
        QRect(QPoint(left, band.top()), QPoint(right, band.bottom())).adjusted(1, 1, 0, 0));
  }
}

int32_t FileMapView::ChunkAt(const QPoint& point) const {
  if (!document_ || map_.columns() == 0) return preview::kNoChunk;
  const int top = BandRect(0).top();
  // Points in the mark row above the bands, or outside the columns, hit no chunk.
  if (point.y() < top || point.x() < 0 || point.x() >= map_.columns()) return preview::kNoChunk;
  const int band = (point.y() - top) / BandHeight();
  // Points below the last band, the dump's bar among them, give a band number past the last.
  if (band >= map_.bands()) return preview::kNoChunk;
  // The chunk that covers the column's first byte, else the one that starts in it.
  const riff::ChunkTree& tree = document_->tree();
  const uint64_t first = map_.OffsetOf(point.x());
  const int32_t at = preview::ChunkAtLevel(tree, first, band);
  if (at != preview::kNoChunk) return at;
  const uint64_t next = map_.OffsetOf(point.x() + 1);
  // A column can cover many bytes. The probe stops at the next column's first byte or after 4096
  // bytes, whichever comes first, so a chunk starting farther into a wide column is not found.
  for (uint64_t probe = first + 1; probe < next && probe < first + 4096; ++probe)
    if (const int32_t later = preview::ChunkAtLevel(tree, probe, band); later != preview::kNoChunk)
      return later;
  return preview::kNoChunk;
}

QString FileMapView::ChunkToolTip(int32_t node) const {
  if (!document_ || node == preview::kNoChunk) return {};
  const riff::ChunkTree& tree = document_->tree();
  const riff::ChunkNode n = tree.node(node);
  const QString name = QString::fromStdString(inspector::ToDisplayText(tree.Text(node)));
  const uint64_t extent = preview::NodeExtent(tree, node);
  // The kind depends on the parent list's type; a root node or a node whose parent is not a list
  // passes 0.
  const uint32_t parentType =
      n.parent == riff::kNoParent || !tree.IsList(n.parent) ? 0 : tree.node(n.parent).listType;
  // Trailing nodes are named as trailing whatever their id.
  const preview::ChunkKind kind = tree.IsTrailing(node)
                                      ? preview::ChunkKind::kTrailing
                                      : preview::KindOf(n.id, tree.IsList(node), parentType);
  QString text = QString("%1 (%2) at offset %3, %4")
                     .arg(name, QString::fromLatin1(preview::KindName(kind)))
                     .arg(n.offset)
                     .arg(ByteCount(extent));
  if (const auto inFile = tree.DataInFile(node))
    text += QString(" (%1 data bytes in the file)").arg(*inFile);
  return text;
}

bool FileMapView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = ChunkToolTip(ChunkAt(help->pos()));
    // Returning true in both branches keeps QWidget from showing a tooltip of its own; an empty
    // text hides a tip left over from another chunk.
    if (text.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
  }
  return QWidget::event(event);
}

void FileMapView::mousePressEvent(QMouseEvent* event) {
  // Only the left button chooses; the chunk is reported through chunkChosen, and the map does not
  // select it here.
  if (event->button() != Qt::LeftButton) return;
  const int32_t node = ChunkAt(event->position().toPoint());
  if (node != preview::kNoChunk) emit chunkChosen(node);
}

void FileMapView::keyPressEvent(QKeyEvent* event) {
  // Without a usable selection every key goes to QWidget, which passes it on to the parent.
  if (!document_ || selected_ == preview::kNoChunk || document_->tree().IsError(selected_)) {
    QWidget::keyPressEvent(event);
    return;
  }
  const riff::ChunkTree& tree = document_->tree();
  const int32_t parent = tree.node(selected_).parent;
  // Left and Right step by this index among the parent's children; a root node passes kNoParent as
  // its parent.
  const uint32_t row = tree.Row(selected_);
  int32_t next = preview::kNoChunk;
  switch (event->key()) {
    case Qt::Key_Left:
      if (row > 0) next = tree.Child(parent, row - 1);
      break;
    case Qt::Key_Right:
      if (row + 1 < tree.ChildCount(parent)) next = tree.Child(parent, row + 1);
      break;
    case Qt::Key_Up:
      // Up from a root node leads nowhere.
      next = parent == riff::kNoParent ? preview::kNoChunk : parent;
      break;
    case Qt::Key_Down:
      if (tree.ChildCount(selected_) > 0) next = tree.Child(selected_, 0);
      break;
    default:
      // Keys other than the arrows go to QWidget; the arrows are taken even when they lead
      // nowhere.
      QWidget::keyPressEvent(event);
      return;
  }
  // An error node is not chosen: the key then does nothing, and the walk does not go past it.
  if (next != preview::kNoChunk && !tree.IsError(next)) emit chunkChosen(next);
}
