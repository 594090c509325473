// Extended description files: the directive, what each extended line is read as, and
// that the classic tables never change because of it.
#include "descriptions/ext_parser.h"

#include <gtest/gtest.h>

#include "descriptions/rld_parser.h"
#include "descriptions/tables_text.h"
#include "support/description_text.h"

namespace {

using descriptions::LayoutNode;
using descriptions::LineNote;
using testing_support::ChunkDefsText;
using testing_support::Described;

// A description using every extended form, written as a user would.
const std::string kExtendedBody =
    "# formats by tag\n"
    "enum FormatTag\n"
    "1: PCM\n"
    "0xFFFE: Extensible\n"
    "end\n"
    "enum Kind\n"
    "vids: Video\n"
    "\"00dc\": Compressed\n"
    "end\n"
    "fmt \tFormat\n"
    "u16 FormatTag: Format tag\n"
    "u16\tChannels\n"
    "u24: Big\n"
    "s64: Signed\n"
    "fourcc Kind: Kind\n"
    "switch Format tag\n"
    "case 1\n"
    "case 3\n"
    "u16: Bits\n"
    "case 0xFFFE\n"
    "guid: Subformat\n"
    "else\n"
    "skip 2\n"
    "end\n"
    "text 4: Name\n"
    "bits 32\n"
    "u14+1: Width\n"
    "b1: Flag\n"
    "end\n"
    "repeat Entry\n"
    "u32: Id\n"
    "x16: Flags\n"
    "end\n"
    "strf\tStream format\n"
    "switch strh: Type\n"
    "case vids\n"
    "u32: Size\n"
    "end\n"
    "text: Rest\n";

TEST(ExtendedParser, DirectiveAddsLayoutsAndLeavesTheClassicTablesAlone) {
  const auto classic = Described("List\n" + kExtendedBody);
  const auto extended = Described("List\n#extended\n" + kExtendedBody);
  // Every extended line is one the classic rules skip: the tables are the same.
  EXPECT_EQ(ChunkDefsText(classic), ChunkDefsText(extended));
  EXPECT_EQ(ChunkDefsText(extended), "fmt |Format u16|Channels\nstrf|Stream format\n");
  EXPECT_EQ(classic.Layout(classic.chunkDefs[0]), nullptr);
  ASSERT_NE(extended.Layout(extended.chunkDefs[0]), nullptr);
  ASSERT_NE(extended.Layout(extended.chunkDefs[1]), nullptr);

  const auto& fmt = extended.Layout(extended.chunkDefs[0])->body;
  ASSERT_EQ(fmt.size(), 9u);
  EXPECT_EQ(fmt[0].field.name, "Format tag");
  EXPECT_EQ(fmt[0].field.enumIndex, 0);
  EXPECT_EQ(fmt[1].field.name, "Channels");  // the classic line, read the same way
  EXPECT_EQ(fmt[2].field.bytes, 3u);
  EXPECT_EQ(fmt[3].field.kind, descriptions::FieldKind::kSigned);
  EXPECT_EQ(fmt[4].field.enumIndex, 1);
  ASSERT_EQ(fmt[5].kind, LayoutNode::Kind::kSwitch);
  ASSERT_EQ(fmt[5].cases.size(), 3u);
  EXPECT_EQ(fmt[5].cases[0].values.size(), 2u);  // case 1 and case 3 share their fields
  EXPECT_TRUE(fmt[5].cases[2].values.empty());   // else
  EXPECT_EQ(fmt[6].field.bytes, 4u);
  ASSERT_EQ(fmt[7].kind, LayoutNode::Kind::kBits);
  EXPECT_EQ(fmt[7].bitFields.size(), 2u);
  EXPECT_EQ(fmt[7].bitFields[0].add, 1u);
  ASSERT_EQ(fmt[8].kind, LayoutNode::Kind::kRepeat);
  EXPECT_EQ(fmt[8].label, "Entry");
  EXPECT_EQ(fmt[8].body.size(), 2u);
  const auto& strf = extended.Layout(extended.chunkDefs[1])->body;
  ASSERT_EQ(strf.size(), 2u);
  EXPECT_EQ(strf[1].field.kind, descriptions::FieldKind::kTextRest);
  EXPECT_TRUE(strf[0].otherChunk);
  EXPECT_EQ(strf[0].selectorChunk, 0x68727473u);  // "strh"
  EXPECT_EQ(strf[0].selector, "Type");
}

TEST(ExtendedParser, DirectiveOnlyRightAfterTheName) {
  const char* notDirectives[] = {
      "List\nfmt \tF\n#extended\nu24: X\n", "List\n #extended\nfmt \tF\nu24: X\n",
      "List\n#extended more\nfmt \tF\nu24: X\n", "#extended\nfmt \tF\nu24: X\n"};
  for (const char* text : notDirectives) {
    SCOPED_TRACE(text);
    const auto t = Described(text);
    EXPECT_EQ(t.Layout(t.chunkDefs[0]), nullptr);
  }
  for (const char* text :
       {"List\r\n\r\n\t#extended  \r\nfmt \tF\nu24: X\n", "List\n#extended\nfmt \tF\nu24: X"}) {
    SCOPED_TRACE(text);
    const auto t = Described(text);
    ASSERT_NE(t.Layout(t.chunkDefs[0]), nullptr);
    EXPECT_EQ(t.Layout(t.chunkDefs[0])->body.size(), 1u);
  }
}

// How each line after the name is reported, as "kind:detail" lines.
std::string Notes(const std::string& text) {
  descriptions::DescriptionTables t;
  const auto start = uint32_t(t.defText.size());
  t.defText.assign(text.begin(), text.end());
  t.defText.push_back(0);
  t.defText.resize(t.defText.size() + text.size());
  t.listDefs[t.numListDefs++] = {0, 0};
  std::string out;
  descriptions::ParseDescriptionBlock(t, start, uint32_t(text.size()), [&](const LineNote& n) {
    if (n.kind == LineNote::Kind::kListName) return;
    const char* kinds[] = {"name",    "directive", "chunk",   "field",   "ext",
                           "comment", "ignored",   "mistake", "notread", "warning"};
    out += std::string(kinds[int(n.kind)]) + ":" + n.detail + "\n";
  });
  return out;
}

struct LineCase {
  const char* line;
  const char* note;  // the start of the expected note
};

TEST(ExtendedParser, EachLineIsReadOrRefusedWithAReason) {
  const LineCase cases[] = {
      {"u24: A", "ext:field u24, 3 bytes"},
      {"u16\tA", "field:field u16, 2 bytes"},
      {"x64+1: A", "ext:field x64, 8 bytes, plus 1"},
      {"fourcc: A", "ext:field fourcc, 4 bytes"},
      {"guid: A", "ext:field guid, 16 bytes"},
      {"text 300: A", "ext:field text 300, 300 bytes"},
      {"text: A", "ext:field text to the end"},
      {"a\tA", "field:field classic text"},
      {"f32: A", "ext:field f32"},
      {"skip 0x10", "ext:skip 16 bytes"},
      {"subchunks 16", "ext:the data holds subchunks from byte 16 on"},
      {"subchunks", "mistake:subchunks takes the byte"},
      {"subchunks -1", "mistake:subchunks takes the byte"},
      {"subchunks 4294967295", "mistake:subchunks takes the byte"},
      {"# note", "comment:"},
      {"u12: A", "mistake:the letter u does not take 12"},
      {"f16: A", "mistake:the letter f does not take 16"},
      {"q16: A", "mistake:unknown type"},
      {"u16 Nope: A", "mistake:no enumeration \"Nope\""},
      {"f32+1: A", "mistake:+N is for integer"},
      {"text 0: A", "mistake:a text's length"},
      {"skip 0", "mistake:skip takes"},
      {"bits 12", "mistake:bits takes"},
      {"end", "mistake:end without a block"},
      {"case 1", "mistake:case outside a switch"},
      {"switch", "mistake:switch needs"},
      {"Just words", "mistake:not a line of the extended format"},
      {"u24\tA", "mistake:not a line of the extended format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string notes = Notes("L\n#extended\nfmt \tF\n" + std::string(c.line) + "\n");
    const std::string prefix = "directive:extended descriptions\nchunk:chunk \"fmt \": \"F\"\n";
    ASSERT_EQ(notes.substr(0, prefix.size()), prefix);
    EXPECT_EQ(notes.substr(prefix.size(), std::string(c.note).size()), c.note) << notes;
  }
}

TEST(ExtendedParser, BlocksKeepTheirShape) {
  const LineCase cases[] = {
      // Inside a repeated group only fixed sizes.
      {"repeat\ntext: A\nend", "mistake:a repeated group cannot hold a field whose size"},
      {"repeat\nrepeat\nend",
       "mistake:a repeat stands in a group only where its entries give their size"},
      // A switch inside one: its cases take the same bytes and rows, or it shows nothing.
      {"repeat\nu8: A\nswitch A\ncase 1\nu8: B\nelse\nu8: C\nend\nend", "ext:end of repeat"},
      {"repeat\nu8: A\nswitch A\ncase 1\nu8: B\nend\nend",
       "warning:end of repeat: a switch in a repeated group needs an else"},
      // Bit fields fill at most their word.
      {"bits 8\nu4: A\nu5: B\nend", "mistake:more bits than"},
      {"bits 8\nu16\tA\nend", "mistake:a byte field inside a bits block"},
      {"bits 8\nguid: A\nend", "mistake:unknown type \"guid\""},
      {"bits 8\nu4: A\nskip 5\nend",
       "mistake:skip in a bits block takes 1 up to the bits left (4)"},
      {"bits 8\nskip 3\nu5: A\nend", "ext:skip 3 bits"},
      {"u8: N\nrepeat\ncount N\nu8: A\nend", "ext:as many entries as field \"N\" says"},
      {"repeat\ncount 8\nu8: A\nend", "ext:8 entries"},
      {"u8: N\nrepeat\ncount 1 << [N]\nu8: A\nend", "ext:as many entries as 1 << [N]"},
      {"repeat\ncount \"a\" [N]\nu8: A\nend", "mistake:count takes a number, not a text"},
      {"repeat\nu8: A\ncount N\nend", "mistake:count stands right after its repeat line"},
      {"count N", "mistake:count stands right after its repeat line"},
      // A switch needs a case before its fields; one else.
      {"switch A\nu8: B\nend", "mistake:inside a switch before its first case"},
      {"switch A\nelse\nelse\nend", "mistake:a second else"},
      // Enumerations.
      {"enum X\n1 PCM\nend", "mistake:an enumeration line is VALUE: Name"},
      {"enum X\n123456789: Long\nend", "ext:value"},
      {"enum X\nabcdefghi: Long\nend", "mistake:a text value must have 1 to 8"},
      {"enum X\nend\nenum X\nend", "mistake:enumeration \"X\" is defined already"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string notes = Notes("L\n#extended\nfmt \tF\n" + std::string(c.line) + "\n");
    EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
  }
}

TEST(ExtendedParser, NestingIsBounded) {
  std::string text = "L\n#extended\nfmt \tF\nu8: S\n";
  for (int i = 0; i < 40; ++i) text += "switch S\ncase 1\n";
  const std::string notes = Notes(text);
  EXPECT_NE(notes.find("mistake:blocks nested deeper than 16"), std::string::npos);
  const auto t = Described(text);
  int depth = 0;
  for (const LayoutNode* node = &t.Layout(t.chunkDefs[0])->body.back();;) {
    ++depth;
    if (node->cases.empty() || node->cases[0].body.empty()) break;
    node = &node->cases[0].body.back();
  }
  EXPECT_EQ(depth, 16);
}

TEST(ExtendedParser, OpenBlocksEndAtTheNextChunkLine) {
  const auto t = Described("L\n#extended\nfmt \tF\nrepeat R\nu8: A\nfact\tG\nu32: B\n");
  ASSERT_EQ(t.numChunkDefs, 2u);
  ASSERT_EQ(t.Layout(t.chunkDefs[1])->body.size(), 1u);
  EXPECT_EQ(t.Layout(t.chunkDefs[1])->body[0].field.name, "B");
  EXPECT_NE(Notes("L\n#extended\nfmt \tF\nrepeat R\nfact\tG\n").find("without end closed"),
            std::string::npos);
}

TEST(ExtendedParser, ClassicLinesKeepTheirRulesInAnExtendedFile) {
  // A chunk line is still four characters and a TAB; a line before the first chunk line
  // is nobody's field; the 257th chunk line still ends the file.
  std::string text = "L\n#extended\nu8: Early\ncase\tNot a keyword\nu8: A\n";
  for (int i = 0; i < 300; ++i) text += "c" + std::to_string(100 + i) + "\tC\nu8: X\n";
  const auto t = Described(text);
  EXPECT_EQ(t.numChunkDefs, 256u);
  EXPECT_EQ(t.chunkDefs[0].id, 0x65736163u);  // "case"
  EXPECT_EQ(t.Layout(t.chunkDefs[0])->body.size(), 1u);
  EXPECT_EQ(t.Layout(t.chunkDefs[255])->body.size(), 1u);
  EXPECT_NE(Notes(text).find("mistake:before the first chunk line"), std::string::npos);
}

TEST(ExtendedParser, LiteralsMatchStoredValues) {
  struct Case {
    const char* literal;
    uint64_t raw;
    uint32_t width;
    bool isSigned;
    uint8_t bits;
    bool matches;
  };
  const Case cases[] = {
      {"1", 1, 2, false, 16, true},
      {"0xFFFE", 0xFFFE, 2, false, 16, true},
      {"-1", 0xFFFF, 2, true, 16, true},
      {"-1", 0xFFFF, 2, false, 16, false},
      {"vids", 0x73646976, 4, false, 32, true},
      {"'cue '", 0x20657563, 4, false, 32, true},
      {"cue", 0x20657563, 4, false, 32, true},  // padded with spaces
      {"\"00dc\"", 0x63643030, 4, false, 32, true},
      {"vids", 0x73646975, 4, false, 32, false},
      {"toolong", 0x73646976, 4, false, 32, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    descriptions::LiteralValue value;
    std::string why;
    ASSERT_TRUE(descriptions::ParseLiteral(c.literal, value, why)) << why;
    EXPECT_EQ(descriptions::LiteralMatches(value, c.raw, c.width, c.isSigned, c.bits), c.matches);
  }
}

}  // namespace
