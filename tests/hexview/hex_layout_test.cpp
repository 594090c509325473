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
