// The description format: texts against the tables they give.
#include "descriptions/rld_parser.h"

#include <gtest/gtest.h>

#include "descriptions/tables_text.h"
#include "support/description_text.h"

namespace {

using testing_support::ChunkDefsText;

// Parses `text` as one loaded file would be: text, NUL, then the record area.
descriptions::DescriptionTables Parse(const std::string& text,
                                      descriptions::DescriptionTables tables = {}) {
  testing_support::AddDescription(tables, text);
  return tables;
}

struct ParseCase {
  const char* name;
  std::string text;
  std::string listName;
  std::string chunks;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, GivesTables) {
  const auto t = Parse(GetParam().text);
  EXPECT_EQ(t.TextAt(uint32_t(t.listDefs[0].nameOfs)), GetParam().listName);
  EXPECT_EQ(ChunkDefsText(t), GetParam().chunks);
}

const std::string kExample =
    "Example sound\r\n\r\nfact\tFrame count\r\nu32\tFrames\r\ntone\tTone\r\n\tx16\tFlags\r\n"
    "f32\tFrequency\r\na12\tLabel\r\na\tComment\r\nb16\tMuted\r\ns64\tOffset\r\n";
const std::string kExampleChunks =
    "fact|Frame count u32|Frames\n"
    "tone|Tone x16|Flags f32|Frequency a12|Label a0|Comment b16|Muted\n";

INSTANTIATE_TEST_SUITE_P(
    Format, ParseTable,
    ::testing::Values(
        ParseCase{"Example", kExample, "Example sound", kExampleChunks},
        ParseCase{"ExampleLf",
                  "Example sound\n\nfact\tFrame count\nu32\tFrames\ntone\tTone\n"
                  "\tx16\tFlags\nf32\tFrequency\na12\tLabel\na\tComment\nb16\tMuted\n"
                  "s64\tOffset",
                  "Example sound", kExampleChunks},
        ParseCase{"ExampleCrAndBlankLines",
                  "Example sound\r\r\rfact\tFrame count\ru32\tFrames\n\r\n\ntone\tTone\r"
                  "\tx16\tFlags\rf32\tFrequency\ra12\tLabel\ra\tComment\rb16\tMuted\rs64\tOffset\r",
                  "Example sound", kExampleChunks},
        ParseCase{"Empty", "", "", ""},
        ParseCase{"OneLineWithoutBreak", "Just a name\twith tab", "Just a name\twith tab", ""},
        ParseCase{"FirstLineNeverAChunk", "fact\tFrames\nu32\tx", "fact\tFrames", ""},
        ParseCase{"EmptyFirstLine", "\nfact\tFrames\nu32\tn", "", "fact|Frames u32|n\n"},
        ParseCase{"U16IsAField", "n\nabcd\tX\nu16\tRate", "n", "abcd|X u16|Rate\n"},
        ParseCase{"A100IsAChunkLine", "n\na100\tText", "n", "a100|Text\n"},
        ParseCase{"TabFifthAndAmongFirstFour", "n\nabcd\tX\nu16\t\tRate\nx8\t\tFlags", "n",
                  "abcd|X x8|\tFlags\n"},
        ParseCase{"TabFifthIsNeverAField", "n\nabcd\tX\nx8\tA\tB", "n", "abcd|X\n"},
        ParseCase{"UnacceptedNumbers",
                  "n\nabcd\tX\ns64\ta\nb64\tb\nu64\tc\nf8\td\nf16\te\nU16\tf\na0\tg\nq8\th", "n",
                  "abcd|X\n"},
        ParseCase{"SignedNumbers", "n\nabcd\tX\na-1\tText\na+8\tMore", "n",
                  "abcd|X a255|Text a8|More\n"},
        ParseCase{"NumberAfterSpaces", "n\nabcd\tX\na \t200\tName", "n", "abcd|X a200|200\tName\n"},
        ParseCase{"LeadingTabsDroppedSpacesKept",
                  "n\nabcd\tX\n\t\tu8\tOne\n  u16\tRate\n abc\tSpaced", "n",
                  "abcd|X u8|One\n abc|Spaced\n"},
        ParseCase{"HighBytesDroppedAtLineStart", "n\n\x80\xFFu8\tX\nabcd\tX\nab\x80\x63\tY", "n",
                  "abcd|X\n"},
        ParseCase{"X8TabThenLfBorrowsNextLine", "n\nabcd\tX\nx8\t\n\tu8\tNext", "n",
                  "abcd|X u8|Next\n"},
        ParseCase{"X8TabThenCrLfIsEmptyName", "n\nabcd\tX\nx8\t\r\n\tu8\tNext", "n",
                  "abcd|X x8| u8|Next\n"},
        ParseCase{"FieldsBeforeFirstChunkIgnored", "n\nu8\tLost\nabcd\tX\nu8\tKept", "n",
                  "abcd|X u8|Kept\n"},
        ParseCase{"SameIdTwice", "n\nabcd\tFirst\nabcd\tSecond", "n", "abcd|First\nabcd|Second\n"},
        ParseCase{"ChunkIdWithTabIsUnmatched", "n\nab\tc\tX\nu8\tY", "n", ""},
        ParseCase{"FieldCountsSurviveChunkWithoutFields", "n\nnone\tEmpty\nabcd\tX\nb8\tB", "n",
                  "none|Empty\nabcd|X b8|B\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RldParser, FieldsBeforeFirstChunkOfLaterFileAddNothing) {
  auto t = Parse("first\nabcd\tX\nu8\tA");
  t = Parse("second\nu8\tStray\nefgh\tY\nu16\tB", std::move(t));
  EXPECT_EQ(ChunkDefsText(t), "abcd|X u8|A\nefgh|Y u16|B\n");
}

TEST(RldParser, TableOf256StopsTheParse) {
  std::string first = "first\n";
  for (int i = 0; i < 250; ++i) first += "c" + std::to_string(100 + i) + "\tN\n";
  auto t = Parse(first);
  ASSERT_EQ(t.numChunkDefs, 250u);
  // The 256th entry still takes its fields; the 257th chunk line ends the file's parse.
  std::string second = "second\n";
  for (int i = 0; i < 6; ++i) second += "d" + std::to_string(100 + i) + "\tN\n";
  second += "u8\tLast\nzzzz\tNever\nu8\tNo";
  t = Parse(second, std::move(t));
  EXPECT_EQ(t.numChunkDefs, 256u);
  EXPECT_EQ(t.chunkDefs[255].fieldCount, 1u);
  t = Parse("third\nwxyz\tNo", std::move(t));
  EXPECT_EQ(t.numChunkDefs, 256u);
  EXPECT_EQ(t.TextAt(uint32_t(t.listDefs[2].nameOfs)), "third");
}

TEST(RldParser, ManyShortFieldLinesGrowTheRecordArea) {
  // "a\tZ\n" is 4 bytes, its record 8: more records than the text's length holds.
  std::string text = "n\nabcd\tX\n";
  for (int i = 0; i < 1000; ++i) text += "a\tZ\n";
  const auto t = Parse(text);
  ASSERT_EQ(t.numChunkDefs, 1u);
  EXPECT_EQ(t.chunkDefs[0].fieldCount, 1000u);
  EXPECT_GE(t.defText.size(), size_t(t.chunkDefs[0].fieldsOfs) + 8000);
  EXPECT_EQ(t.Field(t.chunkDefs[0], 999).type, 'a');
}

TEST(RldParser, LongSharedRunsStayLinear) {
  // Every line's number is read past the same run of white space; the run is read once.
  std::string text = "n\nabcd\tX\n";
  for (int i = 0; i < 200000; ++i) text += "  \t\n";
  text += std::string(200000, '7') + "\tEnd";
  const auto t = Parse(text);
  EXPECT_EQ(t.numChunkDefs, 1u);
}

}  // namespace
