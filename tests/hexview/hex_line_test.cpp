// Dump lines: their text, and which lines a view shows.
#include "hexview/hex_line.h"

#include <gtest/gtest.h>

#include "hexview/byte_selection.h"
#include "hexview/hex_layout.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

TEST(HexLine, FullAndPartialLines) {
  const uint8_t wave[] = {0x57, 0x41, 0x56, 0x45, 0x66, 0x6D, 0x74, 0x20};
  EXPECT_EQ(hexview::FormatHexLine(0, wave, 8, 8, false),
            "00000000  57 41 56 45 66 6D 74 20 WAVEfmt ");
  const uint8_t tail[] = {0x7F, 0x80, 0xFF, 0x41};
  EXPECT_EQ(hexview::FormatHexLine(0x10, tail, 4, 8, false),
            "00000010  7F 80 FF 41             \x7F..A    ");
  EXPECT_EQ(hexview::FormatHexLine(0x10, tail, 4, 8, true),
            "00000010  7F 80 FF 41             \x7F\x80\xFF"
            "A    ");
  // A soft hyphen would take no cell: it shows as "." like the bytes the font cannot show.
  const uint8_t hyphen[] = {0x41, 0xAD, 0x42};
  EXPECT_EQ(hexview::FormatHexLine(0, hyphen, 3, 3, true), "00000000  41 AD 42 A.B");
  const uint8_t low[] = {0x00, 0x1F, 0x20};
  EXPECT_EQ(hexview::FormatHexLine(0xABCDEF, low, 3, 3, true), "00ABCDEF  00 1F 20 .. ");
  EXPECT_EQ(hexview::FormatHexLine(0, low, 0, 16, false), "00000000" + std::string(66, ' '));
}

// Past 4 GiB of data the offset column takes the digits the offsets need, and every
// column after it moves right with it.
TEST(HexLine, OffsetsPastFourGiBWidenTheColumn) {
  const struct {
    uint64_t size;
    int digits;
  } sizes[] = {{0, 8},          {0x100000000ull, 8}, {0x100000001ull, 9},
               {5ull << 30, 9}, {1ull << 40, 10},    {UINT64_MAX, 16}};
  for (const auto& c : sizes) EXPECT_EQ(hexview::OffsetDigits(c.size), c.digits) << c.size;
  const uint8_t tail[] = {'T', 'A', 'I', 'L', '!', '!'};
  EXPECT_EQ(hexview::FormatHexLine(0x13FFFFFFAull, tail, 6, 8, false, 9),
            "13FFFFFFA  54 41 49 4C 21 21       TAIL!!  ");
  EXPECT_EQ(hexview::LineLength(8, 9), 43);
  EXPECT_EQ(hexview::ByteAtColumn(8, 11, 9), 0);
  EXPECT_EQ(hexview::ByteAtColumn(8, 10, 9), std::nullopt);
  EXPECT_EQ(hexview::ByteAtColumn(8, 35, 9), 0);
}

std::vector<std::string> Lines(uint32_t size, int32_t cols, int32_t rows, uint64_t first,
                               size_t fileBytes) {
  Bytes file = Cat({Raw("data"), Le32(size)});
  for (size_t i = 0; i < fileBytes; ++i) file.push_back(uint8_t(i));
  riff::MemorySource source(file);
  return hexview::DumpLines(source, {0, size, cols, rows, first, false});
}

TEST(DumpLines, WhichLinesAViewShows) {
  auto lines = Lines(20, 16, 5, 0, 20);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "00000010  10 11 12 13 " + std::string(36, ' ') + "....            ");
  EXPECT_EQ(lines[0].size(), 74u);
  EXPECT_EQ(lines[1].size(), 74u);

  EXPECT_EQ(Lines(32, 16, 5, 0, 32).size(), 2u);  // a multiple: no partial line
  lines = Lines(100, 16, 3, 4, 100);              // scrolled to the last position
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 8), "00000040");
  EXPECT_EQ(lines[2].substr(0, 22), "00000060  60 61 62 63 ");
  EXPECT_EQ(lines[2].substr(22, 36), std::string(36, ' '));

  EXPECT_TRUE(Lines(0, 16, 5, 0, 0).empty());
  EXPECT_TRUE(Lines(100, 16, 0, 0, 100).empty());
  EXPECT_TRUE(Lines(100, 16, -3, 0, 100).empty());
  EXPECT_TRUE(Lines(100, 16, 3, 7, 100).empty());  // past the end of the chunk
}

// A view filled with whole lines adds no partial line below them, however many bytes are left.
TEST(DumpLines, AFullViewEndsAtItsLastRow) {
  const struct {
    const char* name;
    uint32_t size;
    int32_t rows;
    uint64_t first;
    size_t lines;
    const char* last;
  } cases[] = {
      {"full, bytes left", 100, 3, 0, 3, "00000020"},
      {"full, scrolled, a partial line below", 100, 2, 3, 2, "00000040"},
      {"full, less than a line below", 100, 3, 3, 3, "00000050"},
      {"room for the partial line", 100, 3, 4, 3, "00000060"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = Lines(c.size, 16, c.rows, c.first, c.size);
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.back().substr(0, 8), c.last);
    EXPECT_EQ(lines.back().size(), 74u);
  }
}

TEST(DumpLines, BytesPastTheFileAreBlank) {
  const auto lines = Lines(8, 8, 4, 0, 3);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "00000000  00 01 02" + std::string(15, ' ') + " ...     ");
}

TEST(DumpLines, TopBitSizeShowsItsLines) {
  // A size of 2 GiB or more is a chunk to show, not a negative one.
  const auto lines = Lines(0x80000000u, 16, 2, 0, 32);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 8), "00000010");
}

}  // namespace
