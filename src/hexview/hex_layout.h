// The dump's layout: bytes per line and lines from the view's size and the font's cell,
// and the scroll range that lets a chunk of up to 4 GiB reach its last line.
#pragma once

#include <cstdint>

namespace hexview {

struct CellMetrics {
  uint16_t charWidth = 0;  // width of one character's cell
  int16_t lineHeight = 0;  // text height plus one pixel
  int16_t glyphLeft = 0;   // a glyph's origin, from its cell's left edge
  int16_t baseline = 0;    // the glyphs' baseline, from the line's top
};

// What a font tells of the glyphs a dump draws: the widest advance and the union of their
// ink boxes, in pixels from the glyph's origin (x to the right, y downward from the
// baseline, so the top is negative), with the font's ascent and descent.
struct GlyphExtents {
  double advance = 0;
  double inkLeft = 0;
  double inkRight = 0;
  double inkTop = 0;
  double inkBottom = 0;
  int ascent = 0;
  int descent = 0;
};

// The cell that holds every one of those glyphs whole, drawn at whole pixels: the
// advance rounded up, widened by any ink that stands out to either side, and never
// narrower than `narrowest` (sixteen "A" divided by 16); lines as tall as the font's
// ascent and descent or the ink above and below the baseline, plus one pixel.
CellMetrics CellFor(const GlyphExtents& glyphs, int narrowest);

// Margins around the text: 4 pixels left and 3 top for the frame; 9 across, 6 down.
inline constexpr int kTextLeft = 4;
inline constexpr int kTextTop = 3;
inline constexpr int kMarginX = 9;
inline constexpr int kMarginY = 6;
inline constexpr int32_t kMaxCols = 16;

// Hexadecimal digits of the offset column: eight, and more where the offsets of a dump of
// `size` bytes need them (past 4 GiB).
constexpr int OffsetDigits(uint64_t size) {
  int digits = 8;
  for (uint64_t last = size == 0 ? 0 : size - 1; digits < 16 && (last >> (4 * digits)) != 0;)
    ++digits;
  return digits;
}

// Characters of a dump line with `cols` bytes: offset, two spaces, triples, characters.
constexpr int LineLength(int32_t cols, int digits = 8) {
  return digits + 2 + 4 * cols;
}
// Where byte `i` of a line stands: its two hexadecimal digits, and its character.
constexpr int HexColumn(int32_t i, int digits = 8) {
  return digits + 2 + 3 * i;
}
constexpr int TextColumn(int32_t cols, int32_t i, int digits = 8) {
  return digits + 2 + 3 * cols + i;
}

struct ViewGeometry {
  int width = 0;
  int height = 0;
  int barWidth = 0;  // taken off the width whether the bar shows or not
  CellMetrics cell;
};

// The narrowest view that holds a line of one byte whole, its character included: a
// narrower one would cut the line inside a byte.
constexpr int LeastWidth(const CellMetrics& cell, int barWidth, int digits = 8) {
  return kMarginX + barWidth + LineLength(1, digits) * static_cast<int>(cell.charWidth);
}

struct DumpLayout {
  int32_t cols = 0;    // 0: no layout yet, or start again at the chunk's first line
  int32_t digits = 8;  // of the offset column
  int32_t rows = 0;    // whole lines that fit; 0 or less in a view too short for one
  bool barShown = false;
  uint64_t maxLine = 0;    // the largest first line
  uint64_t firstLine = 0;  // the first line on screen
  int32_t pageLines = 0;
};

// Bytes per line (1..16) and whole lines for a view. A cell of zero width or height
// counts as one pixel, so that no font can make the layout divide by zero.
// `digits`: of the offset column.
void ColsAndRows(const ViewGeometry& view, int32_t& cols, int32_t& rows, int digits = 8);

// Lays the dump of `chunkSize` bytes out for `view`. Leaves `layout` alone and returns
// false when neither the bytes per line nor the line count change; otherwise keeps the
// first byte on screen where it was (or goes back to the first line when cols was 0).
bool Relayout(const ViewGeometry& view, uint32_t chunkSize, DumpLayout& layout);
// The same for a dump of `size` bytes followed by `extraLines` lines of text.
bool Relayout(const ViewGeometry& view, uint64_t size, uint32_t extraLines, DumpLayout& layout);

// A scroll bar counts in int; a dump of more lines is scrolled in steps of several lines.
struct BarScale {
  uint64_t linesPerStep = 1;
  int barMaximum(uint64_t maxLine) const {
    return static_cast<int>((maxLine + linesPerStep - 1) / linesPerStep);
  }
  int barValue(uint64_t line) const { return static_cast<int>(line / linesPerStep); }
  uint64_t line(int value, uint64_t maxLine) const;
};
BarScale ScaleFor(uint64_t maxLine);

}  // namespace hexview
