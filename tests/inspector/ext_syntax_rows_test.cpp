// The richer lines of extended descriptions as they show real layouts: byte order, raw
// bytes, counted and fixed groups with fields after them, switches inside groups,
// scaled and derived values, texts of other encodings, dates, and enumerations on
// GUIDs and FOURCCs.
#include <gtest/gtest.h>

#include "descriptions/ext_expr.h"
#include "inspector/field_rows.h"
#include "inspector/node_report.h"
#include "riff/walk.h"
#include "support/description_text.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;
using namespace std::literals;

std::string RowsText(inspector::FieldRows& rows) {
  std::string out;
  for (uint64_t i = 0; i < rows.size(); ++i) {
    const auto item = rows.Row(i);
    out += item.name + (item.value ? "=" + *item.value : "") + ";";
  }
  return out;
}

std::string Decode(const std::string& lines, const Bytes& data) {
  const auto t = Described("n\n#extended\n" + lines);
  riff::MemorySource source(Chunk("test", data));
  const descriptions::ChunkDef* def = t.FindChunkDef(0x74736574u);  // "test"
  if (!def) return "(no description)";
  auto rows = inspector::MakeFieldRows(source, 8, t, *def, uint32_t(data.size()), ",");
  return RowsText(*rows);
}

struct Case {
  const char* name;
  std::string lines;  // after the directive; the chunk is "test"
  Bytes data;
  std::string rows;
};

TEST(ExtendedSyntax, Rows) {
  const Bytes guidPcm = {0x01, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  const Case cases[] = {
      {"big-endian types", "test\tT\nu16be: a\nu32be: b\ns16be: c\nx24be: d\nu16: e\n",
       Cat({{0x00, 0x06}, {0, 0, 1, 0}, {0xFF, 0xFE}, {1, 2, 3}, {1, 2}}),
       "a=6;b=256;c=-2;d=010203;e=513;"},
      {"a block in big-endian order",
       "test\tT\norder big\nu16: a\nu16le: b\nbits 16\nu4: lo\nu12: hi\nend\nend\nu16: c\n",
       Cat({{0, 1}, {0, 1}, {0x12, 0x34}, {0, 1}}), "a=1;b=256;lo=4;hi=291;c=256;"},
      {"big-endian float", "test\tT\nf32be: f\n", {0x3F, 0xC0, 0, 0}, "f=1,5000000;"},
      {"raw bytes in file order",
       "test\tT\nbytes 4: umid\nu8: after\n",
       {0x06, 0x0A, 0x2B, 0xFF, 7},
       "umid=06 0A 2B FF;after=7;"},
      {"a fixed count with fields after the group",
       "test\tT\nrepeat Timer\ncount 2\nfourcc: Usage\nu8: Value\nend\nu8: After\n",
       Cat({Raw("SEGs"), {1}, Raw("EOD1"), {2}, {9}}),
       "Timer 1: Usage=SEGs;Timer 1: Value=1;Timer 2: Usage=EOD1;Timer 2: Value=2;After=9;"},
      {"fields after a counted group",
       "test\tT\nu8: n\nrepeat R\ncount n\nu8: v\nend\nu16: tail\n",
       {1, 5, 3, 0},
       "n=1;R 1: v=5;tail=3;"},
      {"a count computed from fields",
       "test\tT\nu8: Bits\nrepeat Colour\ncount 1 << [Bits]\nu8: v\nend\nu8: after\n",
       {1, 10, 11, 12},
       "Bits=1;Colour 1: v=10;Colour 2: v=11;after=12;"},
      {"a count with arithmetic",
       "test\tT\nu8: a\nu8: b\nrepeat R\ncount ([a] + [b]) * 2 - 3\nu8: v\nend\n",
       {1, 1, 7, 8, 9},
       "a=1;b=1;R 1: v=7;"},
      {"entries sized by their own fields, then padding",
       "test\tT\nrepeat F\nsize [n] + 6\nfourcc: id\nu8: n\nx8: f\nend\n",
       Cat({Raw("AAAA"), {1, 0xF0}, Raw("z"), Raw("BBBB"), {0, 0xF1}, {0, 0, 0}}),
       "F 1: id=AAAA;F 1: n=1;F 1: f=F0;F 2: id=BBBB;F 2: n=0;F 2: f=F1;Padding=3 bytes;"},
      {"a sized entry that runs past the chunk",
       "test\tT\nrepeat F\nsize [n]\nu8: n\nend\n",
       {2, 0, 9},
       "F 1: n=2;F 2: n=9;F 2=(incomplete: 1 of 9 bytes);"},
      {"a size smaller than the entry's fields ends the group",
       "test\tT\nrepeat F\nsize [n]\nu8: n\nu8: m\nend\n",
       {1, 5, 2, 6},
       "F 1: n=1;F 1: m=(incomplete);"},
      {"syncsafe numbers: 7 bits a byte", "test\tT\nsyncsafe32: s\nu32be: p\n",
       Cat({{0, 0, 0x01, 0x7F}, {0, 0, 0x01, 0x7F}}), "s=255;p=383;"},
      {"a switch inside a repeated group",
       "test\tT\nrepeat Gen\nu16: Op\nswitch Op\ncase 43\nrange8: Amount\nelse\ns16: "
       "Amount\nend\nend\n",
       Cat({Le16(43), {0, 60}, Le16(8), Le16(0xFFFF)}),
       "Gen 1: Op=43;Gen 1: Amount=0-60;Gen 2: Op=8;Gen 2: Amount=-1;"},
      {"scaled values and units",
       "test\tT\nu24*2: X\ns16/100 \"LU\": Loudness\nu16/3: Third\nf32*2: F\n",
       Cat({{5, 0, 0}, Le16(uint16_t(-2305)), Le16(1), {0, 0, 0xC0, 0x3F}}),
       "X=10;Loudness=-23,05 LU;Third=0,333333;F=3;"},
      {"derived values", "test\tT\nu32: Scale\nu32: Rate\n= [Rate] / [Scale]: Frames per second\n",
       Cat({Le32(1001), Le32(30000)}), "Scale=1001;Rate=30000;Frames per second=29,97003;"},
      {"a dotted version", "test\tT\nu16: Minor\nu16: Major\n= [Major] \".\" [Minor]: Version\n",
       Cat({Le16(2), Le16(1)}), "Minor=2;Major=1;Version=1.2;"},
      {"a derived value of a field never read",
       "test\tT\n= [None] + 1: X\nu8: a\n",
       {3},
       "X=(no value);a=3;"},
      {"enumerations on GUIDs and numbers of FOURCCs",
       "enum Sub\n00000001-0000-0010-8000-00AA00389B71: PCM\nend\nenum Comp\n0: BI_RGB\nMJPG: "
       "Motion JPEG\nend\n"
       "test\tT\nguid Sub: g\nfourcc Comp: c\nfourcc Comp: d\nfourcc: e\n",
       Cat({guidPcm, Le32(0), Raw("MJPG"), Le32(1)}),
       "g=00000001-0000-0010-8000-00AA00389B71 (PCM);c=0 (BI_RGB);d=MJPG (Motion JPEG);e=1;"},
      {"UTF-16 texts", "test\tT\nutf16 6: a\nutf16: b\n",
       Cat({{'h', 0, 'i', 0, 0, 0}, {0x3D, 0xD8, 0x00, 0xDE, 'x', 0}}),
       "a=hi;b=\xF0\x9F\x98\x80x;"},
      {"texts in other encodings",
       "test\tT\nlatin1 4: a\nutf16be 4: b\nutf16bom 4: c\nutf16bom 6: d\nutf16bom 2: e\n",
       Cat({Raw("Caf"),
            {0xE9},
            {0, 'h', 0, 'i'},
            {0xFF, 0xFE, 'l', 0},
            {0xFE, 0xFF, 0, 'b', 0, 'e'},
            {'n', 0}}),
       "a=Caf\xC3\xA9;b=hi;c=l;d=be;e=n;"},
      {"texts up to their NUL",
       "test\tT\ntext z: a\nlatin1 z: b\nutf16 z: c\nutf16be z: d\nu8: after\n",
       Cat({Raw("ab"), {0}, {0xE9, 0}, {'a', 0, 0, 'b', 0, 0}, {0, 0}, {7}}),
       "a=ab;b=\xC3\xA9;c=a\xE6\x88\x80;d=;after=7;"},
      {"a text without its NUL runs to the end", "test\tT\ntext z: a\nu8: never\n", Raw("abc"),
       "a=abc;"},
      {"an encoding chosen by a field",
       "test\tT\nu8: Enc\ntext z by [Enc] latin1 utf16bom utf16be utf8: d\n"
       "text by [Enc] latin1 utf16bom utf16be utf8: t\n",
       Cat({{1}, {0xFF, 0xFE, 'd', 0, 0, 0}, {0xFE, 0xFF, 0, 'T'}}), "Enc=1;d=d;t=T;"},
      {"an encoding value past the list: the text as stored",
       "test\tT\nu8: Enc\ntext 2 by [Enc] latin1 utf16: t\n", Cat({{7}, Raw("ok")}), "Enc=7;t=ok;"},
      {"fields of a sized entry end where it ends",
       "test\tT\nrepeat F\nsize [n] + 2\nu8: id\nu8: n\nswitch id\ncase 1\nlatin1 z: d\n"
       "latin1: t\nelse\nrest: data\nend\nend\n",
       Cat({{1, 5, 'a', 0, 'b', 'c', 'd'}, {2, 3, 9, 9, 9}, {0, 0}}),
       "F 1: id=1;F 1: n=5;F 1: d=a;F 1: t=bcd;F 2: id=2;F 2: n=3;F 2: data=3 bytes;"
       "Padding=2 bytes;"},
      {"fields read at a place, then reading goes on",
       "test\tT\nu8: Off\nat [Off]\ntext 2: Far\nend\nu8: Next\n", Cat({{3, 7, 0}, Raw("hi")}),
       "Off=3;Far=hi;Next=7;"},
      {"a place outside the chunk shows nothing",
       "test\tT\nu8: Off\nat [Off]\ntext 2: Far\nend\nu8: Next\n",
       {9, 7},
       "Off=9;Next=7;"},
      {"a counted sized group, a zero where an entry begins, fields after it",
       "test\tT\nu8: N\nrepeat E\ncount N\nsize 2\nu8: t\nswitch t\ncase 1\nu8: v\nelse\nu8: w\n"
       "end\nend\nu8: After\n",
       {2, 1, 5, 0, 6, 9},
       "N=2;E 1: t=1;E 1: v=5;E 2: t=0;E 2: w=6;After=9;"},
      {"texts of a length a field gives, at places entries give",
       "test\tT\nu8: N\nrepeat E\ncount N\nsize 3\nu8: Len\nu8: Off\nskip 1\nat [Off]\n"
       "latin1 [Len]: S\nend\nend\n",
       Cat({{2, 2, 7, 0, 3, 9, 0}, Raw("hiabc")}),
       "N=2;E 1: Len=2;E 1: Off=7;E 1: S=hi;E 2: Len=3;E 2: Off=9;E 2: S=abc;"},
      {"counted repeats inside sized entries, at places they give; unnamed values",
       "test\tT\nu8: N\nrepeat E\ncount N\nsize 3\nu8: C\nu8: Off\nskip 1\nat [Off]\n"
       "repeat V\ncount C\nu8: a\nu8: b\n= [a] / [b]:\nend\nend\nend\n",
       {2, 2, 7, 0, 1, 11, 0, 6, 2, 9, 3, 1, 4},
       "N=2;E 1: C=2;E 1: Off=7;E 1: V 1: a=6;E 1: V 1: b=2;E 1: V 1=3;E 1: V 2: a=9;"
       "E 1: V 2: b=3;E 1: V 2=3;E 2: C=1;E 2: Off=11;E 2: V 1: a=1;E 2: V 1: b=4;E 2: V 1=0,25;"},
      {"a repeat without count inside an entry runs to the entry's end",
       "test\tT\nrepeat F\nsize [n] + 1\nu8: n\nrepeat T\nlatin1 z:\nend\nend\n",
       Cat({{5}, Raw("a"), {0}, Raw("bc"), {0, 2}, Raw("xy")}),
       "F 1: n=5;F 1: T 1=a;F 1: T 2=bc;F 2: n=2;F 2: T 1=xy;"},
      {"a count past its entry's end: the entry's bytes only, then fields after the group",
       "test\tT\nrepeat E\ncount 1\nsize 3\nu8: C\nrepeat V\ncount C\nu8:\nend\nend\n"
       "u8: after\n",
       {200, 1, 2, 9},
       "E 1: C=200;E 1: V 1=1;E 1: V 2=2;after=9;"},
      {"a skip of as many bytes as a field says",
       "test\tT\nu8: n\nskip [n] - 1\nu8: a\n",
       {3, 9, 9, 7},
       "n=3;a=7;"},
      {"a skip of fewer than no bytes ends the fields",
       "test\tT\nu8: n\nskip [n] - 1\nu8: a\n",
       {0, 7},
       "n=0;"},
      {"a skip past the chunk's end ends the fields",
       "test\tT\nu8: n\nskip [n]\nu8: a\n",
       {5, 7},
       "n=5;"},
      {"a chunk laid out like another", "othr\tO\nu8: a\ntest\tT\nlike othr\n", {4}, "a=4;"},
      {"a text longer than the chunk", "test\tT\nu8: L\ntext [L]: t\nu8: never\n",
       Cat({{5}, Raw("ab")}), "L=5;t=ab (incomplete);"},
      {"length-prefixed texts", "test\tT\ntext u8: a\ntext u16: b\nu8: after\n",
       Cat({{2, 'h', 'i'}, Le16(3), Raw("abc"), {9}}), "a=hi;b=abc;after=9;"},
      {"a length past the chunk's end",
       "test\tT\ntext u8: a\nu8: never\n",
       {9, 'h', 'i'},
       "a=hi (incomplete);"},
      {"dates", "test\tT\nfiletime: Created\nunixtime: Modified\nfiletime: Unset\n",
       Cat({Le32(0x256D4000u), Le32(0x01BF53EBu), Le32(86400 + 3661), Bytes(8, 0)}),
       "Created=2000-01-01 00:00:00 UTC;Modified=1970-01-02 01:01:01 UTC;Unset=0;"},
      {"a wildcard matches digits, not letters",
       "te##\tDigits\nu8: a\ntest\tExact\nu8: b\n",
       {1},
       "b=1;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.lines, c.data), c.rows);
  }
}

TEST(ExtendedSyntax, WildcardsMatchDigitsOnly) {
  const auto t = Described("n\n#extended\nix##\tIndex\nu8: a\n##wb\tAudio\nu8: b\n");
  const auto id = [](const char* s) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
  };
  EXPECT_EQ(t.FindChunkDef(id("ix04")), &t.chunkDefs[0]);
  EXPECT_EQ(t.FindChunkDef(id("ix17")), &t.chunkDefs[0]);
  EXPECT_EQ(t.FindChunkDef(id("ixab")), nullptr);
  EXPECT_EQ(t.FindChunkDef(id("01wb")), &t.chunkDefs[1]);
  EXPECT_EQ(t.FindChunkDef(id("0xwb")), nullptr);
  // In a plain file '#' is a character like any other.
  const auto plain = Described("n\nix##\tIndex\nu8\ta\n");
  EXPECT_EQ(plain.FindChunkDef(id("ix04")), nullptr);
  EXPECT_EQ(plain.FindChunkDef(id("ix##")), &plain.chunkDefs[0]);
}

TEST(ExtendedSyntax, ScopedChunkLinesApplyOnlyInTheirList) {
  const auto t = Described(
      "n\n#extended\ndata\tMIDI header\nin RMID\nfourcc: Header\ndata\tAnywhere\nu8: x\n");
  const uint32_t data = 0x61746164u, rmid = 0x64696D72u, wave = 0x65766177u;
  EXPECT_EQ(t.FindChunkDef(data, rmid), &t.chunkDefs[0]);
  EXPECT_EQ(t.FindChunkDef(data, wave), &t.chunkDefs[1]);
  EXPECT_EQ(t.FindChunkDef(data, std::nullopt), &t.chunkDefs[1]);
}

TEST(ExtendedSyntax, ALayoutWithoutRowsShowsTheDump) {
  // JUNK described with no fields, and a switch without a case for the value read.
  descriptions::DescriptionTables t = Described(
      "n\n#extended\nJUNK\tPadding\nkind\tKind\nu8: k\nswitch k\ncase 1\nu8: one\nend\n"
      "cont\tSwitch only\nswitch kind: k\ncase 1\nu8: v\nend\n");
  AddDescription(t, "p\nplai\tPlain\n", 0x70707070);
  const Bytes file =
      List("RIFF", "TEST",
           {Chunk("JUNK", {1, 2}), Chunk("kind", {2}), Chunk("cont", {5}), Chunk("plai", {})});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  const std::pair<int32_t, inspector::ViewKind> expected[] = {
      {1, inspector::ViewKind::kHexDump},    // JUNK: no fields
      {2, inspector::ViewKind::kFieldList},  // kind: k shown
      {3, inspector::ViewKind::kHexDump},    // cont: no case for k = 2
      {4, inspector::ViewKind::kFieldList},  // a plain description with no fields keeps its list
  };
  for (const auto& [node, view] : expected) {
    SCOPED_TRACE(node);
    const inspector::NodeReport r = inspector::ReportNodeRows(source, tree, node, t, false, ".");
    EXPECT_EQ(r.summary.view, view);
    EXPECT_EQ(r.rows != nullptr, view == inspector::ViewKind::kFieldList);
  }
}

TEST(ExtendedSyntax, EnumerationsOfManyValuesAgreeWithTheirEntries) {
  std::string lines = "enum Big\n";
  for (int i = 0; i < 5000; ++i) lines += std::to_string(i * 3) + ": v" + std::to_string(i) + "\n";
  lines +=
      "7: first\n7: second\n\"ab\": text\nend\ntest\tT\nu16 Big: a\nu16 Big: b\nu16 Big: c\nu16 "
      "Big: d\n";
  EXPECT_EQ(Decode(lines, Cat({Le16(2997), Le16(2998), Le16(7), Raw("ab")})),
            "a=2997 (v999);b=2998;c=7 (first);d=25185 (text);");
}

TEST(ExtendedSyntax, ExpressionsRefuseWhatTheyCannotRead) {
  const char* bad[] = {"", "1 +", "(1", "1)", "[a", "[]", "1 2", "\"x\" + 1", "a % 2"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    descriptions::Expr e;
    std::string why;
    EXPECT_FALSE(descriptions::ParseExpr(text, e, why));
    EXPECT_FALSE(why.empty());
  }
  descriptions::Expr e;
  std::string why;
  ASSERT_TRUE(descriptions::ParseExpr("2 + 3 * 4 - 8 / 2", e, why)) << why;
  EXPECT_EQ(descriptions::Evaluate(e, {}), 10.0);
  ASSERT_TRUE(descriptions::ParseExpr("1 << 3 + 1", e, why)) << why;  // shifts bind loosest
  EXPECT_EQ(descriptions::Evaluate(e, {}), 16.0);
  ASSERT_TRUE(descriptions::ParseExpr("4 / ([x] - 2)", e, why)) << why;
  EXPECT_EQ(descriptions::Evaluate(e, [](const std::string&) { return 2.0; }), std::nullopt);
}

}  // namespace

namespace {

// Rows of a repeat inside an entry belong to the entry's group; their field names carry
// the inner places, so that scripts find "Value 2: b" of entry 1.
TEST(ExtendedSyntax, RowsOfARepeatInsideAnEntryKeepTheEntrysPlace) {
  const auto t = Described(
      "n\n#extended\ntest\tT\nrepeat E\ncount 1\nsize 5\nu8: C\nrepeat Value\ncount C\n"
      "u8: b\nu8:\nend\nend\n");
  riff::MemorySource source(Chunk("test", {2, 1, 2, 3, 4}));
  const descriptions::ChunkDef* def = t.FindChunkDef(0x74736574u);  // "test"
  ASSERT_NE(def, nullptr);
  auto rows = inspector::MakeFieldRows(source, 8, t, *def, 5, ".");
  ASSERT_EQ(rows->size(), 5u);
  const struct {
    uint64_t row;
    const char* name;
    const char* field;
  } expected[] = {
      {0, "E 1: C", "C"}, {3, "E 1: Value 2: b", "Value 2: b"}, {4, "E 1: Value 2", "Value 2"}};
  for (const auto& e : expected) {
    const auto item = rows->Row(e.row);
    SCOPED_TRACE(e.name);
    EXPECT_EQ(item.name, e.name);
    ASSERT_TRUE(item.group.has_value());
    EXPECT_EQ(item.group->label, "E");
    EXPECT_EQ(item.group->index, 1u);
    EXPECT_EQ(item.group->field, e.field);
  }
}

}  // namespace
