// Byte patterns: how they are typed, and found across block boundaries in both directions.
#include "search/byte_search.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Separators may be blanks, tabs, hyphens or commas, or there may be none. The two digits of a
// byte must stand together, either case is accepted, and input that holds no byte at all yields
// nullopt.
TEST(ParseHexPattern, PairsWithOrWithoutSeparators) {
  const struct {
    const char* text;
    std::optional<Bytes> bytes;
  } cases[] = {
      {"52 49 46 46", Bytes{0x52, 0x49, 0x46, 0x46}},
      {"52494646", Bytes{0x52, 0x49, 0x46, 0x46}},
      {"ff-0a,0B", Bytes{0xFF, 0x0A, 0x0B}},
      {"\t00 ", Bytes{0x00}},
      {"5", std::nullopt},     // half a byte
      {"5 2", std::nullopt},   // digits of one byte split
      {"0x52", std::nullopt},  // no prefixes
      {"zz", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(search::ParseHexPattern(c.text), c.bytes);
  }
  // TextPattern takes the characters as bytes unchanged, and an empty text gives no pattern.
  EXPECT_EQ(search::TextPattern("ab"), (Bytes{'a', 'b'}));
  EXPECT_FALSE(search::TextPattern(""));
}

TEST(FindBytes, EveryStartOnceAcrossBlocksAndAroundTheEnd) {
  // 40 bytes of zeros with "ABC" at 6 (across the block edge at 8 with blocks of 8) and
  // at 30; "AB" alone at 38, the last start that fits.
  Bytes file(40, 0);
  // Each comma expression writes three consecutive bytes, so the first "ABC" occupies 6 to 8 and
  // crosses the block edge at 8.
  for (uint64_t at : {6, 30}) file[at] = 'A', file[at + 1] = 'B', file[at + 2] = 'C';
  file[38] = 'A', file[39] = 'B';
  const auto F = search::Direction::kForward;
  const auto B = search::Direction::kBackward;
  const std::string longer(41, 'A');  // outlives the table that points into it
  // A forward search takes the first start at or after from, wrapping to 0. A backward search
  // takes the last start at or before from at which the whole pattern still fits, wrapping to the
  // end. For "AB" from 39 forward, 38 lies before 39, so the search wraps and finds 6.
  const struct {
    const char* name;
    const char* pattern;
    uint64_t from;
    search::Direction direction;
    std::optional<uint64_t> found;
  } cases[] = {
      {"first, across a block edge", "ABC", 0, F, 6},
      {"from the match itself", "ABC", 6, F, 6},
      {"the next", "ABC", 7, F, 30},
      {"wraps to the start", "ABC", 31, F, 6},
      {"at the very end", "AB", 33, F, 38},
      {"a match that starts before the start is not taken", "AB", 39, F, 6},
      {"backward, nor one that starts after it", "BC", 6, B, 31},
      {"backward from the end", "ABC", 39, B, 30},
      {"backward from the match itself", "ABC", 30, B, 30},
      {"backward, the one before", "ABC", 29, B, 6},
      {"backward wraps to the end", "ABC", 5, B, 30},
      {"backward: the last start that fits", "AB", 39, B, 38},
      {"absent", "ABD", 0, F, std::nullopt},
      {"longer than the file", longer.c_str(), 0, F, std::nullopt},
  };
  // Block sizes of 1 and 3 split nearly every match across blocks, and each case must give the
  // same result under all four sizes.
  for (const size_t block : {size_t(8), size_t(1), size_t(3), search::kSearchBlock}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      riff::MemorySource source(file);
      search::Control control;
      const std::string text = c.pattern;
      const auto found = search::FindBytes(source, file.size(), Bytes(text.begin(), text.end()),
                                           c.from, c.direction, control, block);
      EXPECT_EQ(found.outcome, c.found ? search::Outcome::kFound : search::Outcome::kNotFound);
      if (c.found) {
        EXPECT_EQ(found.offset, *c.found);
      }
    }
  }
}

// A pattern of the single byte 1 never occurs in 1000 zeros, so the search visits each start and
// ends not found.
TEST(FindBytes, CancelStopsAndCountsProgress) {
  Bytes file(1000, 0);
  riff::MemorySource source(file);
  search::Control control;
  EXPECT_EQ(search::FindBytes(source, file.size(), {1}, 0, search::Direction::kForward, control, 64)
                .outcome,
            search::Outcome::kNotFound);
  EXPECT_EQ(control.done.load(), 1000u);  // every start looked at once
  // With cancel raised before the call, the search returns kCancelled instead of kNotFound.
  control.cancel = true;
  EXPECT_EQ(search::FindBytes(source, file.size(), {1}, 0, search::Direction::kForward, control, 64)
                .outcome,
            search::Outcome::kCancelled);
}

}  // namespace
