/*
 * Formats dump lines as fixed-width strings and reads the bytes for the lines on screen. DumpLines
 * and DumpLineCount both get the shown byte count from ShownBytes. Both also allow one line after
 * the bytes when inFile says the file holds less than the data's size.
 */
#include "hexview/hex_line.h"

#include <algorithm>
#include <cstdio>

#include "hexview/hex_layout.h"
#include "riff/fourcc.h"

namespace hexview {

bool ShowsAsItself(uint8_t byte, bool showHigh) {
  return byte >= 0x20 && byte <= (showHigh ? 0xFF : 0x7F) && byte != kSoftHyphen;
}

std::string FormatHexLine(uint64_t offset, const uint8_t* bytes, int count, int32_t cols,
                          bool showHigh, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  digits = std::clamp(digits, 8, 16);
  std::string line(static_cast<size_t>(LineLength(cols, digits)), ' ');
  // Digits are written right to left from the lowest nibble, and bits above the last digit are
  // dropped. Example: offset 0x1A2 with 8 digits gives "000001A2".
  for (int d = digits; d-- > 0; offset >>= 4) line[static_cast<size_t>(d)] = kHex[offset & 0xF];
  for (int i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    const auto hex = static_cast<size_t>(HexColumn(i, digits));
    line[hex] = kHex[b >> 4];
    line[hex + 1] = kHex[b & 0xF];
    line[static_cast<size_t>(TextColumn(cols, i, digits))] =
        ShowsAsItself(b, showHigh) ? static_cast<char>(b) : '.';
  }
  return line;
}

namespace {

uint64_t ShownBytes(const DumpView& view, const DumpExtent& extent) {
  // A size from the extent replaces the stored 32-bit size, and inFile then caps it at what the
  // file holds.
  const uint64_t size = extent.dataSize ? *extent.dataSize : view.chunkSize;
  return extent.inFile ? std::min(*extent.inFile, size) : size;
}

}  // namespace

uint64_t DumpLineCount(const DumpView& view, const DumpExtent& extent) {
  if (view.cols <= 0) return 0;
  const uint64_t shown = ShownBytes(view, extent);
  return (shown + static_cast<uint64_t>(view.cols) - 1) / static_cast<uint64_t>(view.cols) +
         (extent.inFile ? 1 : 0);
}

std::vector<std::string> DumpLines(riff::ByteSource& source, const DumpView& view,
                                   const DumpExtent& extent) {
  std::vector<std::string> lines;
  const int64_t n = view.cols;
  if (n <= 0 || view.rows <= 0) return lines;
  const uint64_t shown = ShownBytes(view, extent);
  const uint64_t firstByte = view.firstLine * static_cast<uint64_t>(n);
  const uint64_t shownLines = (shown + static_cast<uint64_t>(n) - 1) / static_cast<uint64_t>(n);
  if (firstByte < shown) {
    const uint64_t remaining = shown - firstByte;
    const uint64_t full =
        std::min<uint64_t>(static_cast<uint64_t>(view.rows), remaining / static_cast<uint64_t>(n));
    // A partial line is added only when there is a free row below the full ones. Example: 40 shown
    // bytes, 16 per line, firstLine 1 and 5 rows give firstByte 16 and remaining 24. That is one
    // full line from offset 16 and a partial line of 8 bytes from 32.
    const int partial = full < static_cast<uint64_t>(view.rows)
                            ? static_cast<int>(remaining % static_cast<uint64_t>(n))
                            : 0;

    uint64_t pos =
        (extent.dataOffset ? *extent.dataOffset : view.chunkPos + riff::kHeaderSize) + firstByte;
    uint8_t bytes[kMaxCols];
    auto addLine = [&](uint64_t offset, int count) {
      const int read = static_cast<int>(source.ReadAt(pos, bytes, static_cast<size_t>(count)));
      // pos moves by the count asked, not the count read. A short read therefore leaves the next
      // line's position right and its own missing bytes blank.
      pos += static_cast<uint64_t>(count);
      lines.push_back(
          FormatHexLine(offset, bytes, read, static_cast<int32_t>(n), view.showHigh, view.digits));
    };
    for (uint64_t r = 0; r < full; ++r)
      addLine(firstByte + r * static_cast<uint64_t>(n), static_cast<int>(n));
    if (partial != 0) addLine(firstByte + full * static_cast<uint64_t>(n), partial);
  }
  // A chunk cut short ends with a line that says so, where the next bytes would be.
  if (extent.inFile && view.firstLine <= shownLines &&
      shownLines - view.firstLine < static_cast<uint64_t>(view.rows))
    lines.push_back(kEndOfFileLine);
  return lines;
}

}  // namespace hexview
