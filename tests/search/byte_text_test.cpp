// The clipboard texts of a selection.
#include "search/byte_text.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// HexPairs writes uppercase pairs separated by single spaces. EscapedBytes keeps blank through
// tilde as they are, doubles a backslash, and writes every other byte, DEL included, as an
// uppercase \x escape. No bytes gives two empty strings.
TEST(ByteText, HexPairsAndEscapedText) {
  const struct {
    const char* name;
    Bytes bytes;
    std::string hex;
    std::string text;
  } cases[] = {
      {"nothing", {}, "", ""},
      {"one byte", {0x0A}, "0A", "\\x0A"},
      {"printable", {'R', 'I', 'F', 'F'}, "52 49 46 46", "RIFF"},
      {"blank, tilde and DEL", {' ', '~', 0x7F}, "20 7E 7F", " ~\\x7F"},
      {"backslash doubled", {'\\', 'x'}, "5C 78", "\\\\x"},
      {"high and zero bytes", {0x00, 0x80, 0xFF}, "00 80 FF", "\\x00\\x80\\xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(search::HexPairs(c.bytes.data(), c.bytes.size()), c.hex);
    EXPECT_EQ(search::EscapedBytes(c.bytes.data(), c.bytes.size()), c.text);
  }
}

}  // namespace
