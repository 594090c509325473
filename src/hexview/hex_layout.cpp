/*
 * Turns font measurements into a whole-pixel cell, a view's size into bytes per line and lines,
 * and a byte count into a scroll range. Relayout keeps the first byte on screen when cols changes.
 * BarScale groups lines into bar steps so that the bar's int range can hold very long dumps.
 */
#include "hexview/hex_layout.h"

#include <algorithm>
#include <cmath>

#include "riff/narrow.h"

namespace hexview {
namespace {
// At most 2^30 bar steps, so every bar value fits in an int.
constexpr uint64_t kMaxBarSteps = 1u << 30;
constexpr double kMaxPixels = 0x3FFF;  // keeps a cell of an absurd font within 16 bits

// Whole pixels at least `x`, within 0..kMaxPixels; a NaN counts as 0.
int CeilPixels(double x) {
  return static_cast<int>(std::ceil(std::clamp(std::isnan(x) ? 0.0 : x, 0.0, kMaxPixels)));
}

}  // namespace

CellMetrics CellFor(const GlyphExtents& glyphs, int narrowest) {
  // Ink left of the origin widens the cell on the left and moves the origin right by as much.
  // Example: advance 7.2, inkLeft -0.5 and inkRight 7.6 give left 1 and right 8, so the cell is 9
  // wide unless narrowest is wider.
  const int left = CeilPixels(-glyphs.inkLeft);
  const int right = std::max(CeilPixels(glyphs.advance), CeilPixels(glyphs.inkRight));
  const int top = std::max(CeilPixels(glyphs.ascent), CeilPixels(-glyphs.inkTop));
  const int bottom = std::max(CeilPixels(glyphs.descent), CeilPixels(glyphs.inkBottom));
  CellMetrics cell;
  cell.charWidth = static_cast<uint16_t>(
      std::clamp(left + right, std::max(narrowest, 0), static_cast<int>(kMaxPixels)));
  cell.lineHeight = static_cast<int16_t>(top + bottom + 1);
  cell.glyphLeft = static_cast<int16_t>(left);
  cell.baseline = static_cast<int16_t>(top);
  return cell;
}

void ColsAndRows(const ViewGeometry& view, int32_t& cols, int32_t& rows, int digits) {
  const int cw = std::max<int>(view.cell.charWidth, 1);
  const int lh = std::max<int>(view.cell.lineHeight, 1);
  rows = (view.height - kMarginY) / lh;
  const int chars = (view.width - kMarginX - view.barWidth) / cw;
  // Each byte takes a three-character triple and one character. Example: 84 characters with 8
  // digits give (84-8-2)/4 = 18, clamped to 16.
  cols = std::clamp<int32_t>((chars - digits - 2) >> 2, 1, kMaxCols);
}

bool Relayout(const ViewGeometry& view, uint32_t chunkSize, DumpLayout& layout) {
  return Relayout(view, static_cast<uint64_t>(chunkSize), 0, layout);
}

bool Relayout(const ViewGeometry& view, uint64_t size, uint32_t extraLines, DumpLayout& layout) {
  int32_t cols, rows;
  const int digits = OffsetDigits(size);
  ColsAndRows(view, cols, rows, digits);
  if (cols == layout.cols && rows == layout.rows && digits == layout.digits) return false;

  // The offset of the first byte on screen; 0 when the layout starts afresh.
  const uint64_t firstByte = layout.firstLine * riff::ClampTo<uint64_t>(layout.cols);
  layout.cols = cols;
  layout.rows = rows;
  layout.digits = digits;
  const uint64_t lines =
      (size + static_cast<uint64_t>(cols) - 1) / static_cast<uint64_t>(cols) + extraLines;
  if (static_cast<int64_t>(lines) > static_cast<int64_t>(rows)) {
    layout.barShown = true;
    layout.maxLine =
        static_cast<uint64_t>(static_cast<int64_t>(lines) - static_cast<int64_t>(rows));
    layout.firstLine = std::min(firstByte / static_cast<uint64_t>(cols), layout.maxLine);
    layout.pageLines = rows;
  } else {
    layout.barShown = false;
    layout.maxLine = 0;
    layout.firstLine = 0;
  }
  return true;
}

uint64_t BarScale::line(int value, uint64_t maxLine) const {
  return std::min(riff::ClampTo<uint64_t>(value) * linesPerStep, maxLine);
}

BarScale ScaleFor(uint64_t maxLine) {
  BarScale scale;
  // Rounds up so that barMaximum steps reach maxLine. Example: 3×2^30 lines give 3 lines per step.
  scale.linesPerStep = maxLine <= kMaxBarSteps ? 1 : (maxLine + kMaxBarSteps - 1) / kMaxBarSteps;
  return scale;
}

}  // namespace hexview
