// Fuzzes the dump's layout arithmetic and line building with view sizes, cell metrics,
// a chunk size and a scroll position taken from the input; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hexview/hex_layout.h"
#include "hexview/hex_line.h"

namespace {

// Takes a value from the front of the input and moves past it. When fewer than sizeof(T) bytes
// remain, only those bytes are copied and the rest of the value stays zero, so an exhausted input
// yields zeros.
template <typename T>
T Take(const uint8_t*& data, size_t& size) {
  T value{};
  const size_t n = std::min(sizeof(T), size);
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hexview::ViewGeometry view;
  view.width = Take<int16_t>(data, size);
  view.height = Take<int16_t>(data, size);
  view.barWidth = Take<uint8_t>(data, size);
  view.cell.charWidth = Take<uint16_t>(data, size);
  view.cell.lineHeight = Take<int16_t>(data, size);
  const uint32_t chunkSize = Take<uint32_t>(data, size);
  const int32_t barValue = Take<int32_t>(data, size);
  const uint8_t oldCols = Take<uint8_t>(data, size);
  const bool showHigh = Take<uint8_t>(data, size) & 1;

  hexview::DumpLayout layout;
  // Reduces the column count to 0..16: an input byte of 40 gives 6.
  layout.cols = oldCols % 17;
  // Relayout first sees the raw bar value; a negative one becomes a very large line number. The
  // scale then replaces it below.
  layout.firstLine = uint32_t(barValue);
  hexview::Relayout(view, chunkSize, layout);
  const auto scale = hexview::ScaleFor(layout.maxLine);
  layout.firstLine = scale.line(barValue, layout.maxLine);
  (void)scale.barMaximum(layout.maxLine);
  (void)scale.barValue(layout.firstLine);

  riff::MemorySource source(std::vector<uint8_t>(data, data + size));
  // At most 200 rows are built, which bounds the work for each input.
  hexview::DumpView dump{
      0, chunkSize, layout.cols, std::min(layout.rows, 200), layout.firstLine, showHigh};
  for (const auto& line : hexview::DumpLines(source, dump))
    if (line.size() != size_t(hexview::LineLength(layout.cols))) __builtin_trap();
  return 0;
}
