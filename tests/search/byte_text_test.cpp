// The clipboard texts of a selection and the values at the cursor.
#include "search/byte_text.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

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

TEST(ByteText, CursorValuesLittleEndian) {
  const struct {
    const char* name;
    Bytes bytes;
    std::string values;
  } cases[] = {
      {"nothing at the cursor", {}, ""},
      {"one byte", {0xFF}, "u8 255  s8 -1  text \".\""},
      {"two bytes", {0x34, 0x12}, "u8 52  s8 52  u16 4660  s16 4660  text \"4.\""},
      {"RIFF",
       {'R', 'I', 'F', 'F'},
       "u8 82  s8 82  u16 18770  s16 18770  u32 1179011410  s32 1179011410  f32 12690.33"
       "  text \"RIFF\""},
      {"all ones",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       "u8 255  s8 -1  u16 65535  s16 -1  u32 4294967295  s32 -1  u64 18446744073709551615"
       "  f32 NaN  f64 NaN  text \"....\""},
      {"1.0 as f32; f64 of the eight bytes",
       {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0xF0, 0x3F},
       "u8 0  s8 0  u16 0  s16 0  u32 1065353216  s32 1065353216  u64 4607182419865370624"
       "  f32 1  f64 1.000000236555934  text \"...?\""},
      {"infinity",
       {0x00, 0x00, 0x80, 0xFF},
       "u8 0  s8 0  u16 0  s16 0  u32 4286578688  s32 -8388608  f32 -Inf  text \"....\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(search::CursorValues(c.bytes.data(), c.bytes.size()), c.values);
  }
}

}  // namespace
