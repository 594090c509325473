// The text lines of the dump: offset, hexadecimal triples and characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "riff/byte_source.h"

namespace hexview {

// A soft hyphen is drawn with no width, or not at all: it would take no cell.
inline constexpr uint8_t kSoftHyphen = 0xAD;

// Whether a byte shows as itself in the character part: 0x20 up to 0x7F (0xFF with
// showHigh), but for the soft hyphen. The others show as ".".
bool ShowsAsItself(uint8_t byte, bool showHigh);

// One line of a dump with `cols` bytes per line showing `count` bytes (count <= cols):
// always LineLength(cols, digits) characters, places without a byte left as spaces, the
// offset as `digits` upper-case hexadecimal digits. The character part is 8-bit; the
// caller maps bytes above 0x7F.
std::string FormatHexLine(uint64_t offset, const uint8_t* bytes, int count, int32_t cols,
                          bool showHigh, int digits = 8);

// The line that ends the dump of a chunk that the file holds only in part.
inline constexpr const char* kEndOfFileLine = "-- end of file --";

struct DumpView {
  uint64_t chunkPos = 0;   // the chunk's header offset; its data begins 8 bytes later
  uint32_t chunkSize = 0;  // as stored
  int32_t cols = 1;
  int32_t rows = 0;
  uint64_t firstLine = 0;
  bool showHigh = false;
  int digits = 8;  // of the offset column
};

// What the walk learnt of the chunk beyond its header.
struct DumpExtent {
  // Where a chunk's size is not its stored size field (a 64-bit size from ds64, trailing
  // data without a header): its data offset and size.
  std::optional<uint64_t> dataOffset;
  std::optional<uint64_t> dataSize;
  // The bytes of the data that the file holds, when it holds fewer than the size: the
  // dump stops there with kEndOfFileLine.
  std::optional<uint64_t> inFile;
};

// The lines on screen for the dump: whole lines, then a partial last one, laid out from
// the chunk's size alone. One read per line; bytes beyond the end of the file are left
// blank, like the places of a partial line.
std::vector<std::string> DumpLines(riff::ByteSource& source, const DumpView& view,
                                   const DumpExtent& extent = {});

// The lines of the whole dump: the shown bytes' lines, and the end-of-file line.
uint64_t DumpLineCount(const DumpView& view, const DumpExtent& extent);

}  // namespace hexview
