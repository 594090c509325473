// The dump's layout: bytes per line and lines from the view's size and the font's cell,
// and the scroll range that lets a chunk of up to 4 GiB reach its last line.
#pragma once

#include <cstdint>

namespace hexview {

struct CellMetrics {
  uint16_t charWidth = 0;  // width of one character, sixteen "A" divided by 16
  int16_t lineHeight = 0;  // text height plus one pixel
};

// Margins around the text: 4 pixels left and 3 top for the frame; 9 across, 6 down.
inline constexpr int kTextLeft = 4;
inline constexpr int kTextTop = 3;
inline constexpr int kMarginX = 9;
inline constexpr int kMarginY = 6;
inline constexpr int32_t kMaxCols = 16;

// Characters of a dump line with `cols` bytes: offset, two spaces, triples, characters.
constexpr int LineLength(int32_t cols) {
  return 10 + 4 * cols;
}

struct ViewGeometry {
  int width = 0;
  int height = 0;
  int barWidth = 0;  // taken off the width whether the bar shows or not
  CellMetrics cell;
};

struct DumpLayout {
  int32_t cols = 0;  // 0: no layout yet, or start again at the chunk's first line
  int32_t rows = 0;  // whole lines that fit; 0 or less in a view too short for one
  bool barShown = false;
  uint64_t maxLine = 0;    // the largest first line
  uint64_t firstLine = 0;  // the first line on screen
  int32_t pageLines = 0;
};

// Bytes per line (1..16) and whole lines for a view. A cell of zero width or height
// counts as one pixel, so that no font can make the layout divide by zero.
void ColsAndRows(const ViewGeometry& view, int32_t& cols, int32_t& rows);

// Lays the dump of `chunkSize` bytes out for `view`. Leaves `layout` alone and returns
// false when neither the bytes per line nor the line count change; otherwise keeps the
// first byte on screen where it was (or goes back to the first line when cols was 0).
bool Relayout(const ViewGeometry& view, uint32_t chunkSize, DumpLayout& layout);

// A scroll bar counts in int; a dump of more lines is scrolled in steps of several lines.
struct BarScale {
  uint64_t linesPerStep = 1;
  int barMaximum(uint64_t maxLine) const {
    return int((maxLine + linesPerStep - 1) / linesPerStep);
  }
  int barValue(uint64_t line) const { return int(line / linesPerStep); }
  uint64_t line(int value, uint64_t maxLine) const;
};
BarScale ScaleFor(uint64_t maxLine);

}  // namespace hexview
