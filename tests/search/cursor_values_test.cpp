/*
 * Checks the table of values read at the cursor and the timestamp text behind it. CursorValueRows
 * turns the given bytes into named rows, reading each integer, float, text and time type in
 * little- or big-endian order. IsoTime formats a count of seconds from 1970 as a UTC timestamp, or
 * as an empty string past year 9999. Each case compares only the rows it names against a map of
 * all rows, and every case expects 16 rows, even with no bytes.
 */
#include "search/cursor_values.h"

#include <gtest/gtest.h>

#include <map>

#include "support/riff_builder.h"

using testing_support::Bytes;

namespace {

// Keys rows by name so a case can look up the few it checks; rows sharing a name would keep only
// the last value.
std::map<std::string, std::string> Rows(const Bytes& bytes, bool bigEndian) {
  std::map<std::string, std::string> rows;
  for (const auto& row : search::CursorValueRows(bytes.data(), bytes.size(), bigEndian))
    rows[row.name] = row.value;
  return rows;
}

}  // namespace

TEST(CursorValues, EachTypeInEitherByteOrder) {
  // A type that needs more bytes than are given reads "n/a". In the sign-bit case, s32 reads the
  // first four bytes low byte first, giving 0x80000080, which as two's complement is -2147483520.
  const struct {
    const char* name;
    Bytes bytes;
    bool bigEndian;
    std::map<std::string, std::string> expected;  // the rows looked at
  } cases[] = {
      {"all ones, little-endian",
       Bytes(8, 0xFF),
       false,
       {{"u8", "255"},
        {"s8", "-1"},
        {"u16", "65535"},
        {"s16", "-1"},
        {"u32", "4294967295"},
        {"s32", "-1"},
        {"u64", "18446744073709551615"},
        {"s64", "-1"},
        {"f64", "NaN"}}},
      {"the sign bit alone of each width",
       {0x80, 0x00, 0x00, 0x80, 0, 0, 0, 0x80},
       false,
       {{"s8", "-128"}, {"s16", "128"}, {"s32", "-2147483520"}, {"s64", "-9223372034707292032"}}},
      {"big-endian reads the first byte as the highest",
       {0x12, 0x34, 0x56, 0x78},
       true,
       {{"u16", "4660"}, {"u32", "305419896"}, {"u64", "n/a"}, {"FOURCC", "\"\\x124Vx\""}}},
      {"1.0 as f32, both orders", {0x00, 0x00, 0x80, 0x3F}, false, {{"f32", "1"}, {"f64", "n/a"}}},
      {"1.0 as f32, big-endian", {0x3F, 0x80, 0x00, 0x00}, true, {{"f32", "1"}}},
      {"f64 of the eight bytes",
       {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0xF0, 0x3F},
       false,
       {{"f32", "1"}, {"f64", "1.000000236555934"}}},
      {"infinity", {0x00, 0x00, 0x80, 0xFF}, false, {{"f32", "-Inf"}}},
      {"NaN", Bytes(4, 0xFF), false, {{"f32", "NaN"}}},
      {"too few bytes", {0x41}, false, {{"u8", "65"}, {"u16", "n/a"}, {"FOURCC", "n/a"}}},
      {"nothing at all", {}, false, {{"u8", "n/a"}, {"UTF-8", "n/a"}, {"FILETIME", "n/a"}}},
      {"texts end at a NUL, escape controls and undecodable bytes",
       {'R', 0xC3, 0xA9, 0x01, '\\', 0xFF, 0, 'x'},
       false,
       {{"Latin-1", "\"R\xC3\x83\xC2\xA9\\x01\\\\\xC3\xBF\""},
        {"UTF-8", "\"R\xC3\xA9\\x01\\\\\\xFF\""},
        {"FOURCC", "\"R\\xC3\\xA9\\x01\""}}},
      {"UTF-16 with a pair and a lone half",
       {'h', 0, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8, 'i', 0},
       false,
       {{"UTF-16", "\"h\xF0\x9F\x98\x80\xEF\xBF\xBDi\""}}},
      {"UTF-16 big-endian", {0, 'o', 0, 'k'}, true, {{"UTF-16", "\"ok\""}}},
      {"FILETIME of 2020-01-01T00:00:01.5",
       {0xC0, 0xE1, 0xE9, 0x69, 0x36, 0xC0, 0xD5, 0x01},
       false,
       {{"FILETIME", "2020-01-01T00:00:01.5Z"}}},
      {"Unix time", {0x00, 0xE1, 0x0B, 0x5E}, false, {{"Unix time", "2020-01-01T00:00:00Z"}}},
      {"a FILETIME past year 9999 is none", Bytes(8, 0xFF), true, {{"FILETIME", "n/a"}}},
  };
  // Texts stop at the NUL. Latin-1 turns each byte into its own character, while UTF-8 decodes the
  // two-byte sequence as one character and escapes the undecodable 0xFF. UTF-16 joins a surrogate
  // pair but turns a lone half into the replacement character.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = Rows(c.bytes, c.bigEndian);
    EXPECT_EQ(rows.size(), 16u);
    for (const auto& [name, value] : c.expected) EXPECT_EQ(rows.at(name), value) << name;
  }
}

TEST(CursorValues, IsoTimes) {
  EXPECT_EQ(search::IsoTime(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(search::IsoTime(951782400), "2000-02-29T00:00:00Z");
  EXPECT_EQ(search::IsoTime(-1), "1969-12-31T23:59:59Z");
  EXPECT_EQ(search::IsoTime(-11644473600), "1601-01-01T00:00:00Z");
  EXPECT_EQ(search::IsoTime(253402300799), "9999-12-31T23:59:59Z");
  // 253402300799 is the last second of year 9999; one second more gives an empty string.
  EXPECT_EQ(search::IsoTime(253402300800), "");
  // The expected .12 matches 1200000 read as seven fractional digits with the trailing zeros
  // dropped.
  EXPECT_EQ(search::IsoTime(0, 1200000, 7), "1970-01-01T00:00:00.12Z");
}
