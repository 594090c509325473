/*
 * A widget that paints a byte range of a document's file as dump lines, inside a bevelled frame
 * with a vertical scroll bar at the right. SetRange stores the range and resets highlight,
 * selection and layout. Relayout recomputes DumpLayout from the widget size and the glyph cell,
 * and ApplyBar puts its scroll range on the bar. Scrolling by the bar or by ScrollToOffset changes
 * only layout_.firstLine, then repaints, emits scrolled and notifies screen readers. Each paint
 * rereads the visible lines from the file, draws them, then redraws the highlighted bytes over
 * them.
 */
#include "hexview/hex_view.h"

#include <QAccessible>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "hexview/hex_line.h"
#include "hexview/hex_view_accessible.h"
#include "inspector/document.h"
#include "riff/fourcc.h"
#include "riff/narrow.h"

namespace hexview {
namespace {

constexpr int kBarWidth = 16;
constexpr int kFrame = 2;  // the bar stands inside the dump's two-pixel frame

// A line from the pen position up to, not including, `to`; the pen moves to `to`.
void LineTo(QPainter& p, QPoint& pen, QPoint to) {
  // step is the sign of each coordinate's change, so the line stops one pixel short of `to` and
  // the next segment's first pixel is not drawn twice.
  const QPoint step((to.x() > pen.x()) - (to.x() < pen.x()),
                    (to.y() > pen.y()) - (to.y() < pen.y()));
  if (step != QPoint(0, 0)) p.drawLine(pen, to - step);
  pen = to;
}

}  // namespace

HexView::HexView(QWidget* parent) : QWidget(parent) {
  // A function-local static installs the accessibility factory only once per process, on the first
  // view built.
  static const bool accessible = [] {
    QAccessible::installFactory(HexViewAccessible::Factory);
    return true;
  }();
  (void)accessible;
  setFocusPolicy(Qt::StrongFocus);  // Tab and a click reach it, so that its keys scroll it
  setAccessibleName(QStringLiteral("Hex dump"));
  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->setObjectName(QStringLiteral("bar"));
  bar_->setFixedWidth(kBarWidth);
  bar_->setRange(0, 1);
  bar_->setSingleStep(1);
  bar_->setPageStep(0);
  // Stays hidden until ApplyBar shows it for a dump longer than the view.
  bar_->hide();
  setFocusPolicy(Qt::StrongFocus);  // a click gives it the keys that move the selection
  // This runs for moves the user makes; ApplyBar blocks the signal when it sets the value itself.
  connect(bar_, &QScrollBar::valueChanged, this, [this](int value) { BarMoved(value); });
}

HexView::~HexView() = default;

void HexView::SetRange(std::shared_ptr<const inspector::Document> document, uint64_t firstByte,
                       uint32_t length) {
  SetRange(std::move(document), firstByte, static_cast<uint64_t>(length), std::nullopt);
}

void HexView::SetRange(std::shared_ptr<const inspector::Document> document, uint64_t firstByte,
                       uint64_t length, std::optional<uint64_t> inFile) {
  document_ = std::move(document);
  // firstByte_ is kept at or past kHeaderSize, so ShownLines can step back to the header offset
  // without wrapping. length_ is cut so that firstByte_ + length_ cannot overflow.
  firstByte_ = document_ ? std::max<uint64_t>(firstByte, riff::kHeaderSize) : 0;
  length_ = document_ ? std::min(length, UINT64_MAX - firstByte_) : 0;
  inFile_ = document_ ? inFile : std::nullopt;
  shown_ = inFile_ ? std::min(*inFile_, length_) : length_;
  highlightOffset_ = highlightLength_ = 0;
  // Only the bytes the file holds can be selected.
  selection_.Reset(firstByte_, firstByte_ + shown_);
  // afresh starts the new range at its first line, not at the old first byte's line.
  Relayout(true);
  update();
  emit selectionChanged();
}

void HexView::Clear() {
  SetRange(nullptr, 0, 0);
}

void HexView::SetDumpFont(const QFont& font, bool showHigh) {
  setFont(font);
  showHigh_ = showHigh;
  glyphs_ = GlyphCells(font, showHigh);
  // A new cell can change cols and rows; the first byte on screen stays where it was.
  Relayout(false);
  update();
}

void HexView::resizeEvent(QResizeEvent*) {
  const QRect all = rect();
  // Inside the two-pixel frame at the right edge, over the full inner height.
  bar_->setGeometry(all.width() - kFrame - kBarWidth, kFrame, kBarWidth,
                    std::max(all.height() - 2 * kFrame, 0));
  Relayout(false);
}

void HexView::showEvent(QShowEvent*) {
  Relayout(false);
}

void HexView::Relayout(bool afresh) {
  // cols 0 tells hexview::Relayout to lay out from the first line.
  if (afresh) layout_.cols = 0;
  // Never narrower than a line of one byte: the window gives up width elsewhere first.
  const int least = LeastWidth(glyphs_.cell(), kBarWidth, OffsetDigits(shown_));
  if (minimumWidth() != least) setMinimumWidth(least);
  const ViewGeometry view{width(), height(), bar_->width(), glyphs_.cell()};
  // When cols, rows and digits are unchanged, the bar and the signals are left alone.
  if (!hexview::Relayout(view, shown_, inFile_ ? 1 : 0, layout_)) return;
  ApplyBar();
  emit layoutChanged();
  emit scrolled(layout_.firstLine);
  AnnounceLines();
}

// Puts the layout's scroll range on the bar without drawing on the way.
void HexView::ApplyBar() {
  // Blocks valueChanged so that setting the value does not run BarMoved back into the layout.
  const QSignalBlocker blocker(bar_);
  if (layout_.barShown) {
    if (bar_->isHidden()) {
      bar_->show();
      bar_->setEnabled(true);
    }
    barScale_ = ScaleFor(layout_.maxLine);
    bar_->setRange(0, barScale_.barMaximum(layout_.maxLine));
    bar_->setValue(barScale_.barValue(layout_.firstLine));
    // Example: 30 page lines at 4 lines per step give a page step of 7, and the step is never
    // below 1.
    bar_->setPageStep(static_cast<int>(std::max<uint64_t>(
        static_cast<uint64_t>(std::max(layout_.pageLines, 1)) / barScale_.linesPerStep, 1)));
  } else {
    bar_->setValue(0);
    if (!bar_->isHidden()) {
      bar_->hide();
      bar_->setEnabled(false);
    }
  }
}

void HexView::BarMoved(int value) {
  layout_.firstLine = barScale_.line(value, layout_.maxLine);
  update();
  emit scrolled(layout_.firstLine);
  AnnounceLines();
}

// Tells a screen reader that other lines are on screen.
void HexView::AnnounceLines() {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent changed(this, QAccessible::TextUpdated);
  QAccessible::updateAccessibility(&changed);
}

void HexView::ScrollToOffset(uint64_t fileOffset) {
  if (fileOffset < firstByte_ || fileOffset - firstByte_ >= shown_ || layout_.cols <= 0) return;
  const uint64_t line =
      std::min((fileOffset - firstByte_) / static_cast<uint64_t>(layout_.cols), layout_.maxLine);
  // Unchanged: no repaint, bar update or signal.
  if (line == layout_.firstLine) return;
  layout_.firstLine = line;
  ApplyBar();
  update();
  emit scrolled(layout_.firstLine);
  AnnounceLines();
}

uint64_t HexView::FirstShownOffset() const {
  return firstByte_ + layout_.firstLine * riff::ClampTo<uint64_t>(layout_.cols);
}

void HexView::SetHighlight(uint64_t fileOffset, uint64_t length) {
  highlightOffset_ = fileOffset;
  highlightLength_ = length;
  update();
}

void HexView::focusInEvent(QFocusEvent*) {
  update();
}

void HexView::focusOutEvent(QFocusEvent*) {
  update();
}

size_t HexView::CharsThatFit() const {
  const int cw = std::max<int>(glyphs_.cell().charWidth, 1);
  // Counted from the text's left margin to the bar's place, whether the bar shows or not.
  return static_cast<size_t>(std::max(bar_->x() - kTextLeft, 0) / cw);
}

std::vector<std::string> HexView::ShownLines() const {
  if (!document_ || layout_.cols <= 0) return {};
  DumpView view;
  // DumpView wants a header position and a 32-bit size. The extent's data offset and 64-bit length
  // replace both, so line offsets count from firstByte_.
  view.chunkPos = firstByte_ - riff::kHeaderSize;
  view.chunkSize = riff::ClampTo<uint32_t>(length_);
  view.cols = layout_.cols;
  view.rows = layout_.rows;
  view.firstLine = layout_.firstLine;
  view.showHigh = showHigh_;
  view.digits = layout_.digits;
  return DumpLines(document_->file(), view, DumpExtent{firstByte_, length_, inFile_});
}

QStringList HexView::VisibleLines() const {
  QStringList texts;
  // Each line goes through the same byte-to-character table the painter uses.
  for (const std::string& line : ShownLines()) texts << glyphs_.Text(line);
  return texts;
}

void HexView::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  canvas.fillRect(rect(), palette().base());  // the view's colour, as the panel's
  DrawFrame(canvas);
  const std::vector<std::string> lines = ShownLines();
  const CellMetrics& cell = glyphs_.cell();
  canvas.setFont(font());
  canvas.setPen(palette().color(QPalette::Text));
  // One byte per line can be wider than the view: nothing is drawn under the bar.
  const size_t fit = CharsThatFit();
  for (size_t r = 0; r < lines.size(); ++r)
    glyphs_.Draw(canvas, QPoint(kTextLeft, kTextTop + static_cast<int>(r) * cell.lineHeight),
                 std::string_view(lines[r]).substr(0, fit));
  // Drawn after the lines, so each highlight fill covers the plain glyphs before they are redrawn
  // in the highlight pen.
  DrawHighlight(canvas, lines);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = QRect(kFrame, kFrame, std::max(bar_->x() - kFrame, 0), height() - 2 * kFrame);
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &canvas, this);
  }
}

void HexView::DrawFrame(QPainter& canvas) const {
  const int w = width(), h = height();
  const QPalette& pal = palette();
  // Two nested bevels: the outer one Dark above and left and Light below and right, the inner one
  // Shadow and Midlight. Ending at x -1 (0 for the inner bevel) makes LineTo include the left
  // column's pixel.
  QPoint pen(0, h - 1);
  canvas.setPen(pal.color(QPalette::Dark));
  LineTo(canvas, pen, {0, 0});
  LineTo(canvas, pen, {w - 1, 0});
  canvas.setPen(pal.color(QPalette::Light));
  LineTo(canvas, pen, {w - 1, h - 1});
  LineTo(canvas, pen, {-1, h - 1});
  pen = {1, h - 2};
  canvas.setPen(pal.color(QPalette::Shadow));
  LineTo(canvas, pen, {1, 1});
  LineTo(canvas, pen, {w - 2, 1});
  canvas.setPen(pal.color(QPalette::Midlight));
  LineTo(canvas, pen, {w - 2, h - 2});
  LineTo(canvas, pen, {0, h - 2});
}

// The marked bytes, in both the hexadecimal and the character part, drawn over the lines
// in the highlight colours.
void HexView::DrawHighlight(QPainter& canvas, const std::vector<std::string>& lines) const {
  if (highlightLength_ == 0 || lines.empty()) return;
  const CellMetrics& cell = glyphs_.cell();
  const int cols = layout_.cols;
  // ~highlightOffset_ is UINT64_MAX minus the offset, so the end never wraps. Example: offset 100
  // and length 10 give 110.
  const uint64_t markEnd = highlightOffset_ + std::min(highlightLength_, ~highlightOffset_);
  const size_t fit = CharsThatFit();
  canvas.setPen(palette().color(QPalette::HighlightedText));
  for (size_t r = 0; r < lines.size(); ++r) {
    const uint64_t lineStart =
        FirstShownOffset() + static_cast<uint64_t>(r) * static_cast<uint64_t>(cols);
    const int y = kTextTop + static_cast<int>(r) * cell.lineHeight;
    for (int i = 0; i < cols; ++i) {
      const uint64_t at = lineStart + static_cast<uint64_t>(i);
      // Only bytes the file holds: never the line that says where the file ends.
      if (at < highlightOffset_ || at >= markEnd || at - firstByte_ >= shown_) continue;
      for (const auto& [column, width] : {std::pair{HexColumn(i, layout_.digits), 2},
                                          std::pair{TextColumn(cols, i, layout_.digits), 1}}) {
        const auto end = static_cast<size_t>(column + width);
        // A cell cut by the bar's place, or past the end of a shorter line, gets no highlight.
        if (end > fit || end > lines[r].size()) continue;
        const QPoint topLeft(kTextLeft + column * cell.charWidth, y);
        canvas.fillRect(QRect(topLeft, QSize(width * cell.charWidth, cell.lineHeight)),
                        palette().highlight());
        glyphs_.Draw(canvas, topLeft,
                     std::string_view(lines[r]).substr(static_cast<size_t>(column),
                                                       static_cast<size_t>(width)));
      }
    }
  }
}

}  // namespace hexview
