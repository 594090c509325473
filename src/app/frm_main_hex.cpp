// The dump: fonts and cell, layout and scroll bar, frame and lines.
#include <QFontDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeView>

#include "app/font_height.h"
#include "app/frm_main.h"
#include "hexview/byte_selection.h"
#include "hexview/hex_line.h"
#include "hexview/paint_box.h"

// The tree gets the master font and the dump gets a copy one pixel smaller, so a master height of
// -12 gives -11. The glyph cells are rebuilt from the dump font and showHigh, and cell is taken
// from them. showHigh must therefore be set before this runs.
void TFrmMain::SetFonts() {
  tree->setFont(masterFont);
  QFont dumpFont = masterFont;
  const int height = FontHeight(masterFont);
  SetFontHeight(dumpFont, height + 1);  // one pixel smaller than the tree's
  hexView->setFont(dumpFont);
  glyphs = hexview::GlyphCells(dumpFont, showHigh);
  cell = glyphs.cell();
}

// Nothing is laid out while the dump is hidden. The geometry uses the current cell, so SetFonts
// must run first after a font change. When Relayout returns false, the bar keeps its range.
void TFrmMain::FormResize() {
  if (hexView->isHidden()) return;
  const hexview::ViewGeometry view{hexView->width(), hexView->height(), bar->width(), cell};
  if (!hexview::Relayout(view, chunkSize, layout)) return;
  ApplyBar();
}

// Puts the layout's scroll range on the bar without drawing on the way.
void TFrmMain::ApplyBar() {
  // While this blocker lives, setRange and setValue emit no valueChanged, so barChange does not
  // run while the range is rebuilt.
  const QSignalBlocker blocker(bar);
  if (layout.barShown) {
    if (bar->isHidden()) {
      bar->show();
      bar->setEnabled(true);
    }
    barScale = hexview::ScaleFor(layout.maxLine);
    bar->setRange(0, barScale.barMaximum(layout.maxLine));
    bar->setValue(barScale.barValue(layout.firstLine));
    // The page step counts bar steps, not lines. A page of 40 lines at 16 lines a step gives 2,
    // and a page of 0 lines, or of fewer lines than a step, still gives 1.
    bar->setPageStep(int(
        std::max<uint64_t>(uint64_t(std::max(layout.pageLines, 1)) / barScale.linesPerStep, 1)));
  } else {
    // With no bar, the value goes back to 0 before the bar is hidden.
    bar->setValue(0);
    if (!bar->isHidden()) {
      bar->hide();
      bar->setEnabled(false);
    }
  }
}

// A cancelled dialog changes nothing. The chosen font is made fixed-pitch and its height negative,
// so 12 and -12 both give -12. Then, in this order, the fonts and cell are rebuilt, the layout is
// redone with the new cell, and the dump is repainted.
void TFrmMain::itmFontClick() {
  dlgFont->setCurrentFont(AsDrawn(masterFont));
  if (dlgFont->exec() != QDialog::Accepted) return;
  QFont chosen = dlgFont->selectedFont();
  chosen.setFixedPitch(true);
  SetFontHeight(chosen, -std::abs(FontHeight(chosen)));
  masterFont = chosen;
  showHigh = true;  // a font picked by the user shows bytes 0x80..0xFF as Windows-1252
  SetFonts();
  FormResize();
  hexView->update();
}

void TFrmMain::barChange(int value) {
  layout.firstLine = barScale.line(value, layout.maxLine);
  hexView->update();
}

namespace {

// A line from the pen position up to, not including, `to`; the pen moves to `to`.
void LineTo(QPainter& p, QPoint& pen, QPoint to) {
  // step is the sign of each axis' direction. From (0,9) to (0,0) it is (0,-1), so the line covers
  // (0,9) to (0,1) and leaves the corner to the next segment. When pen equals to, nothing is
  // drawn.
  const QPoint step((to.x() > pen.x()) - (to.x() < pen.x()),
                    (to.y() > pen.y()) - (to.y() < pen.y()));
  if (step != QPoint(0, 0)) p.drawLine(pen, to - step);
  pen = to;
}

}  // namespace

void TFrmMain::hexViewPaint(QPainter& canvas) {
  const int w = hexView->width(), h = hexView->height();
  const QPalette& pal = hexView->palette();
  QPoint pen(0, h - 1);
  canvas.setPen(pal.color(QPalette::Dark));
  LineTo(canvas, pen, {0, 0});
  LineTo(canvas, pen, {w - 1, 0});
  canvas.setPen(pal.color(QPalette::Light));
  LineTo(canvas, pen, {w - 1, h - 1});
  // The line ends at x = -1 so that, with the end point left out, the bottom row still reaches x =
  // 0.
  LineTo(canvas, pen, {-1, h - 1});
  pen = {1, h - 2};
  canvas.setPen(pal.color(QPalette::Shadow));
  LineTo(canvas, pen, {1, 1});
  LineTo(canvas, pen, {w - 2, 1});
  canvas.setPen(pal.color(QPalette::Midlight));
  LineTo(canvas, pen, {w - 2, h - 2});
  LineTo(canvas, pen, {0, h - 2});
  if (SelectedNode().isValid()) DrawHex(canvas);
}

void TFrmMain::DrawHex(QPainter& canvas) {
  if (!hFile || layout.cols <= 0) return;
  hexview::DumpView view;
  view.chunkPos = chunkPos;
  view.chunkSize = chunkSize;
  view.cols = layout.cols;
  view.rows = layout.rows;
  view.firstLine = layout.firstLine;
  view.showHigh = showHigh;
  const auto lines = hexview::DumpLines(*hFile, view);

  canvas.setFont(hexView->font());
  const QPalette& pal = hexView->palette();
  canvas.setPen(pal.color(QPalette::Text));
  const uint64_t dataStart = chunkPos + 8;
  for (size_t r = 0; r < lines.size(); ++r) {
    const QPoint at(hexview::kTextLeft, hexview::kTextTop + int(r) * cell.lineHeight);
    const uint64_t lineByte = (layout.firstLine + r) * uint64_t(layout.cols);
    // The last line may be short: with 16 columns and a 40-byte chunk, the line starting at byte
    // 32 holds 8 bytes.
    const auto count = int32_t(std::min<uint64_t>(layout.cols, chunkSize - lineByte));
    const hexview::LineSpan span =
        hexview::SelectedOnLine(dumpSelection, dataStart + lineByte, count);
    hexView->paintedLines << glyphs.Text(lines[r]);
    if (span.empty()) {
      glyphs.Draw(canvas, at, lines[r]);
      continue;
    }
    // The selected bytes' digits and characters on the highlight, in its text colour.
    const int w = cell.charWidth, h = cell.lineHeight;
    // A line has 10 cells before the digits, 3 cells per byte, then one cell per character. The
    // hex highlight leaves out the last byte's trailing space. With 16 columns and bytes 2..4
    // selected, the hex highlight starts at cell 16 and is 8 cells wide, and the text highlight
    // starts at cell 60 and is 3 cells wide.
    const int hexLeft = at.x() + (10 + 3 * span.first) * w;
    const int textLeft = at.x() + (10 + 3 * layout.cols + span.first) * w;
    const int bytes = span.last - span.first + 1;
    canvas.fillRect(QRect(hexLeft, at.y(), (3 * bytes - 1) * w, h), pal.color(QPalette::Highlight));
    canvas.fillRect(QRect(textLeft, at.y(), bytes * w, h), pal.color(QPalette::Highlight));
    const hexview::SplitLine split = hexview::SplitSelected(lines[r], layout.cols, span);
    glyphs.Draw(canvas, at, split.plain);
    canvas.setPen(pal.color(QPalette::HighlightedText));
    glyphs.Draw(canvas, at, split.selected);
    canvas.setPen(pal.color(QPalette::Text));
  }
}
