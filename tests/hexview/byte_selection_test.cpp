// The dump's byte selection: clicks, Shift, arrows and Ctrl+A, kept inside the data; and
// which byte a character column of a line is.
#include "hexview/byte_selection.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ByteSelection, KeysAndClicksStayInsideTheData) {
  using hexview::ByteSelection;
  // Data at offsets [100, 140).
  const struct {
    const char* name;
    std::function<void(ByteSelection&)> steps;
    uint64_t first, length, cursor;
  } cases[] = {
      {"nothing yet", [](ByteSelection&) {}, 100, 0, 100},
      {"a click selects one byte", [](ByteSelection& s) { s.Place(110, false); }, 110, 1, 110},
      {"Shift+click extends from the anchor",
       [](ByteSelection& s) { s.Place(110, false), s.Place(120, true); }, 110, 11, 120},
      {"extending backward", [](ByteSelection& s) { s.Place(110, false), s.Place(105, true); }, 105,
       6, 105},
      {"a click past the data takes its last byte", [](ByteSelection& s) { s.Place(500, false); },
       139, 1, 139},
      {"a click before the data takes its first", [](ByteSelection& s) { s.Place(3, false); }, 100,
       1, 100},
      {"Shift+right twice",
       [](ByteSelection& s) { s.Place(110, false), s.Move(1, true), s.Move(1, true); }, 110, 3,
       112},
      {"an arrow without Shift moves the one byte",
       [](ByteSelection& s) { s.Place(110, false), s.Move(16, true), s.Move(-1, false); }, 125, 1,
       125},
      {"a line up at the top stops at the first byte",
       [](ByteSelection& s) { s.Place(104, false), s.Move(-16, true); }, 100, 5, 100},
      {"a page down at the end stops at the last byte",
       [](ByteSelection& s) { s.Place(130, false), s.Move(INT64_MAX, true); }, 130, 10, 139},
      {"the most negative step",
       [](ByteSelection& s) { s.Place(130, false), s.Move(INT64_MIN, false); }, 100, 1, 100},
      {"Ctrl+A selects the whole data",
       [](ByteSelection& s) { s.Place(120, false), s.SelectAll(); }, 100, 40, 139},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteSelection s;
    s.Reset(100, 140);
    c.steps(s);
    if (c.length) {
      EXPECT_EQ(s.first(), c.first);
    }
    EXPECT_EQ(s.length(), c.length);
    EXPECT_EQ(s.cursor(), c.cursor);
  }
  ByteSelection empty;
  empty.Reset(50, 50);
  empty.Place(50, false);
  empty.SelectAll();
  EXPECT_FALSE(empty.active());  // a chunk without data has nothing to select
}

TEST(ByteAtColumn, DigitsAndCharactersOfEachByte) {
  // At 4 bytes per line: "00000000  41 42 43 44 ABCD", triples from column 10,
  // characters from 22.
  const struct {
    int32_t column;
    std::optional<int32_t> byte;
  } cases[] = {
      {0, std::nullopt}, {9, std::nullopt},  {10, 0},
      {11, 0},           {12, std::nullopt}, {13, 1},
      {20, 3},           {21, std::nullopt}, {22, 0},
      {25, 3},           {26, std::nullopt}, {-1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(hexview::ByteAtColumn(4, c.column), c.byte);
  }
}

}  // namespace
