// The dump's layout arithmetic, from the view's size, the cell and the chunk's size.
#include "hexview/hex_layout.h"

#include <gtest/gtest.h>

namespace {

using hexview::DumpLayout;
using hexview::ViewGeometry;

ViewGeometry View(int w, int h, uint16_t cw, int16_t lh) {
  return {w, h, 16, {cw, lh}};
}

TEST(Layout, ColsAndRows) {
  const struct {
    const char* name;
    ViewGeometry view;
    int32_t cols, rows;
  } cases[] = {
      {"worked example", View(277, 262, 6, 11), 8, 23},
      {"wider cell", View(277, 262, 7, 12), 6, 21},
      {"too narrow for 14 characters", View(60, 100, 6, 11), 1, 8},
      {"very wide", View(4000, 100, 6, 11), 16, 8},
      {"shorter than one line", View(277, 10, 6, 11), 8, 0},
      {"shorter than the margins", View(277, 2, 6, 11), 8, 0},
      {"zero-width cell", View(277, 262, 0, 11), 16, 23},
      {"negative width", View(-5, -50, 6, 11), 1, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t cols, rows;
    hexview::ColsAndRows(c.view, cols, rows);
    EXPECT_EQ(cols, c.cols);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(Layout, CellHoldsEveryGlyphWhole) {
  using hexview::GlyphExtents;
  const struct {
    const char* name;
    GlyphExtents glyphs;
    int narrowest;
    int width, height, left, baseline;
  } cases[] = {
      // A fractional advance is rounded up, so that 74 cells are as wide as 74 glyphs.
      {"fractional advance", {7.219, 0, 7.2, -11, 3, 11, 3}, 7, 8, 15, 0, 11},
      {"whole advance", {6, 0, 6, -9, 2, 9, 3}, 6, 6, 13, 0, 9},
      // Ink out to the left (an underscore joining its neighbours) moves the origin in.
      {"ink left of the origin", {6, -1, 7, -10, 2, 8, 3}, 6, 8, 14, 1, 10},
      // Accents above the ascent make the line taller and lower the baseline.
      {"ink above the ascent", {7.2, 0, 8, -13, 3, 11, 3}, 7, 8, 17, 0, 13},
      {"ink below the descent", {7.2, 0, 8, -10, 5, 11, 3}, 7, 8, 17, 0, 11},
      {"never narrower than sixteen A", {5, 0, 5, -9, 2, 9, 2}, 6, 6, 12, 0, 9},
      {"a font of no size", {0, 0, 0, 0, 0, 0, 0}, 0, 0, 1, 0, 0},
      {"an absurd font",
       {1e9, -1e9, 1e9, -1e9, 1e9, 1 << 30, 1 << 30},
       0,
       0x3FFF,
       0x7FFF,
       0x3FFF,
       0x3FFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const hexview::CellMetrics cell = hexview::CellFor(c.glyphs, c.narrowest);
    EXPECT_EQ(cell.charWidth, c.width);
    EXPECT_EQ(cell.lineHeight, c.height);
    EXPECT_EQ(cell.glyphLeft, c.left);
    EXPECT_EQ(cell.baseline, c.baseline);
  }
}

TEST(Layout, ScrollRange) {
  const struct {
    const char* name;
    uint32_t size;
    bool shown;
    uint64_t maxLine;
  } cases[] = {
      {"1000 bytes", 1000, true, 102},
      {"185 bytes", 185, true, 1},
      {"184 bytes fit", 184, false, 0},
      {"empty", 0, false, 0},
      {"4 GiB - 1", 0xFFFFFFFF, true, 536870889},
      {"top bit set", 0x80000000, true, 268435433},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DumpLayout layout;
    ASSERT_TRUE(hexview::Relayout(View(277, 262, 6, 11), c.size, layout));
    EXPECT_EQ(layout.barShown, c.shown);
    EXPECT_EQ(layout.maxLine, c.maxLine);
    EXPECT_EQ(layout.firstLine, 0u);
    if (c.shown) {
      EXPECT_EQ(layout.pageLines, 23);
    }
  }
}

TEST(Layout, KeepsTheFirstByteWhenBytesPerLineChange) {
  DumpLayout layout;
  layout.cols = 16;
  layout.rows = 23;
  layout.firstLine = 10;  // first byte on screen: 160
  DumpLayout eight = layout;
  ASSERT_TRUE(hexview::Relayout(View(277, 262, 6, 11), 100000, eight));
  EXPECT_EQ(eight.firstLine, 20u);
  DumpLayout six = layout;
  ASSERT_TRUE(hexview::Relayout(View(277, 262, 7, 12), 100000, six));
  EXPECT_EQ(six.firstLine, 26u);
}

// Scrolled to the end of 1000 bytes at 8 bytes and 23 lines (last first line: 102), a
// layout that shows more of the chunk brings the first line back to its new last.
TEST(Layout, FirstLineClampedToTheNewLastLine) {
  const struct {
    const char* name;
    ViewGeometry view;
    uint64_t maxLine;
  } cases[] = {
      {"taller", View(277, 372, 6, 11), 92},
      {"wider", View(469, 262, 6, 11), 40},
      {"all fits", View(469, 1000, 6, 11), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DumpLayout layout;
    ASSERT_TRUE(hexview::Relayout(View(277, 262, 6, 11), 1000, layout));
    layout.firstLine = layout.maxLine;
    ASSERT_EQ(layout.firstLine, 102u);
    ASSERT_TRUE(hexview::Relayout(c.view, 1000, layout));
    EXPECT_EQ(layout.maxLine, c.maxLine);
    EXPECT_EQ(layout.firstLine, c.maxLine);
  }
}

TEST(Layout, UnchangedColsAndRowsLeaveTheBarAlone) {
  DumpLayout layout;
  ASSERT_TRUE(hexview::Relayout(View(277, 262, 6, 11), 1000, layout));
  layout.firstLine = 50;
  EXPECT_FALSE(hexview::Relayout(View(280, 265, 6, 11), 1000, layout));
  EXPECT_EQ(layout.firstLine, 50u);
  layout.cols = 0;  // a new chunk: back to the first line
  ASSERT_TRUE(hexview::Relayout(View(280, 265, 6, 11), 1000, layout));
  EXPECT_EQ(layout.firstLine, 0u);
}

TEST(Layout, NoRowsStillShowsTheBar) {
  DumpLayout layout;
  ASSERT_TRUE(hexview::Relayout(View(277, 10, 6, 11), 16, layout));
  EXPECT_TRUE(layout.barShown);
  EXPECT_EQ(layout.maxLine, 2u);
}

TEST(BarScale, ReachesTheLastLineOfFourGiB) {
  const uint64_t maxLine = 0xFFFFFFFFull - 20;  // 1 byte per line, 21 lines a page
  const auto scale = hexview::ScaleFor(maxLine);
  EXPECT_GT(scale.linesPerStep, 1u);
  const int top = scale.barMaximum(maxLine);
  EXPECT_GT(top, 0);
  EXPECT_EQ(scale.line(top, maxLine), maxLine);
  EXPECT_EQ(scale.line(0, maxLine), 0u);
  const auto small = hexview::ScaleFor(102);
  EXPECT_EQ(small.linesPerStep, 1u);
  EXPECT_EQ(small.barMaximum(102), 102);
}

}  // namespace
