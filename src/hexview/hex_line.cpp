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
                          bool showHigh) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line(size_t(LineLength(cols)), ' ');
  char digits[24];
  std::snprintf(digits, sizeof digits, "%08llX", static_cast<unsigned long long>(offset));
  std::copy_n(digits, 8, line.begin());
  for (int i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    line[size_t(10 + 3 * i)] = kHex[b >> 4];
    line[size_t(11 + 3 * i)] = kHex[b & 0xF];
    line[size_t(10 + 3 * cols + i)] = ShowsAsItself(b, showHigh) ? char(b) : '.';
  }
  return line;
}

std::vector<std::string> DumpLines(riff::ByteSource& source, const DumpView& view) {
  std::vector<std::string> lines;
  const int64_t n = view.cols;
  if (n <= 0 || view.rows <= 0) return lines;
  const uint64_t firstByte = view.firstLine * uint64_t(n);
  if (firstByte >= view.chunkSize) return lines;
  const uint64_t remaining = view.chunkSize - firstByte;
  const uint64_t full = std::min<uint64_t>(uint64_t(view.rows), remaining / uint64_t(n));
  const int partial = full < uint64_t(view.rows) ? int(remaining % uint64_t(n)) : 0;

  uint64_t pos = view.chunkPos + riff::kHeaderSize + firstByte;
  uint8_t bytes[kMaxCols];
  auto addLine = [&](uint64_t offset, int count) {
    const int read = int(source.ReadAt(pos, bytes, size_t(count)));
    pos += uint64_t(count);
    lines.push_back(FormatHexLine(offset, bytes, read, int32_t(n), view.showHigh));
  };
  for (uint64_t r = 0; r < full; ++r) addLine(firstByte + r * uint64_t(n), int(n));
  if (partial != 0) addLine(firstByte + full * uint64_t(n), partial);
  return lines;
}

}  // namespace hexview
