#include "hexview/hex_layout.h"

#include <algorithm>

namespace hexview {
namespace {
constexpr uint64_t kMaxBarSteps = 1u << 30;
}

void ColsAndRows(const ViewGeometry& view, int32_t& cols, int32_t& rows) {
  const int cw = std::max<int>(view.cell.charWidth, 1);
  const int lh = std::max<int>(view.cell.lineHeight, 1);
  rows = (view.height - kMarginY) / lh;
  const int chars = (view.width - kMarginX - view.barWidth) / cw;
  cols = std::clamp<int32_t>((chars - 10) >> 2, 1, kMaxCols);
}

bool Relayout(const ViewGeometry& view, uint32_t chunkSize, DumpLayout& layout) {
  int32_t cols, rows;
  ColsAndRows(view, cols, rows);
  if (cols == layout.cols && rows == layout.rows) return false;

  // The offset of the first byte on screen; 0 when the layout starts afresh.
  const uint64_t firstByte = layout.firstLine * uint64_t(std::max(layout.cols, 0));
  layout.cols = cols;
  layout.rows = rows;
  const int64_t page = int64_t(rows) * cols;
  if (page < int64_t(chunkSize)) {
    const uint64_t rest = uint64_t(int64_t(chunkSize) - page);
    layout.barShown = true;
    layout.maxLine = rest / uint64_t(cols) + (chunkSize % uint32_t(cols) != 0 ? 1 : 0);
    layout.firstLine = std::min(firstByte / uint64_t(cols), layout.maxLine);
    layout.pageLines = rows;
  } else {
    layout.barShown = false;
    layout.maxLine = 0;
    layout.firstLine = 0;
  }
  return true;
}

uint64_t BarScale::line(int value, uint64_t maxLine) const {
  return std::min(uint64_t(std::max(value, 0)) * linesPerStep, maxLine);
}

BarScale ScaleFor(uint64_t maxLine) {
  BarScale scale;
  scale.linesPerStep = maxLine <= kMaxBarSteps ? 1 : (maxLine + kMaxBarSteps - 1) / kMaxBarSteps;
  return scale;
}

}  // namespace hexview
