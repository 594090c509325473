// Field rows decoded on demand: extended layouts, and classic lists read lazily.
#include "inspector/field_rows.h"

#include <gtest/gtest.h>

#include "inspector/node_report.h"
#include "riff/walk.h"
#include "support/description_text.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;
using namespace std::literals;

// Counting with `i - from < count` rather than `i < from + count` keeps the default count of
// UINT64_MAX from overflowing when it is added to `from`. A row without a value is written as its
// name alone.
std::string RowsText(inspector::FieldRows& rows, uint64_t from = 0, uint64_t count = UINT64_MAX) {
  std::string out;
  for (uint64_t i = from; i < rows.size() && i - from < count; ++i) {
    const auto item = rows.Row(i);
    out += item.name + (item.value ? "=" + *item.value : "") + ";";
  }
  return out;
}

// "name=value;" per row of chunk "test" described by the extended `fields`.
std::string Decode(const std::string& fields, const Bytes& data, int64_t size = -1) {
  // Every case in this file written as "type: name" lines carries the "#extended" line. The
  // classic tests further down use tab lines without it.
  const auto t = Described("n\n#extended\ntest\tTest\n" + fields);
  // A size of -1 declares the chunk as long as its data. A larger size makes the file end before
  // the declared chunk does. The fields start at offset 8, right after the chunk's id and size.
  riff::MemorySource source(Chunk("test", data, size));
  // The decimal separator "," shows up in float values, as in "f=-2,2500000" below.
  auto rows = inspector::MakeFieldRows(source, 8, t, t.chunkDefs[0],
                                       size < 0 ? uint32_t(data.size()) : uint32_t(size), ",");
  return RowsText(*rows);
}

// `size` is -1 to declare the data's own length. Otherwise it is the chunk's declared size, which
// may be larger than `data` to stand for a file cut short.
struct Case {
  const char* name;
  std::string fields;
  Bytes data;
  int64_t size;
  std::string rows;
};

TEST(ExtendedRows, Table) {
  const Bytes guidPcm = {0x01, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  // With this enum, a u16 of 1 shows "1 (PCM)". An x16 of 0xFFFE shows "FFFE (Extensible)" in hex.
  // A value with no name, such as 2, shows the bare number.
  const std::string formatTag = "enum Tag\n1: PCM\n0xFFFE: Extensible\nend\n";
  // Worked cases: "plus" gives 255+1 = 256 with no wrap, and signed 0xFF+2 = -1+2 = 1. In "bits
  // passed over", 0xC1 is 11000001: its low two bits give a=1, skip 4 passes the middle, and the
  // top two give b=3. In "a count beyond the chunk's end", n=9 but only three bytes follow, so
  // entry 2 is cut after its one byte.
  const Case cases[] = {
      {"24-bit", "u24: u\ns24: s\nx24: x\n",
       Cat({{0xFF, 0xFF, 0xFF}, {0xFE, 0xFF, 0xFF}, {1, 2, 3}}), -1, "u=16777215;s=-2;x=030201;"},
      {"64-bit", "u64: u\ns64: s\n", Cat({Bytes(8, 0xFF), Bytes(8, 0xFF)}), -1,
       "u=18446744073709551615;s=-1;"},
      {"truth and float", "b24: b\nf32: f\n", Cat({{0, 1, 0}, {0, 0, 0x10, 0xC0}}), -1,
       "b=True;f=-2,2500000;"},
      {"fourcc and guid", "fourcc: t\nguid: g\n", Cat({Raw("vids"), guidPcm}), -1,
       "t=vids;g=00000001-0000-0010-8000-00AA00389B71;"},
      {"fourcc up to its NUL", "fourcc: t\nu8: n\n", {'a', 'b', 0, 'c', 9}, -1, "t=ab;n=9;"},
      {"fixed text does not end the chunk", "text 6: t\nu8: after\n",
       Cat({Raw("ab\0\0\0\0"sv), {7}}), -1, "t=ab;after=7;"},
      {"text to the end", "u8: a\ntext: t\nu8: never\n", Raw("\x05hello"), -1, "a=5;t=hello;"},
      {"skip", "skip 2\nu8: a\n", {1, 2, 3}, -1, "a=3;"},
      {"plus", "u8+1: a\ns8+2: b\nx8+1: c\n", {255, 0xFF, 0x0F}, -1, "a=256;b=1;c=10;"},
      {"enumeration", formatTag + "u16 Tag: a\nx16 Tag: b\nu16 Tag: c\n",
       Cat({Le16(1), Le16(0xFFFE), Le16(2)}), -1, "a=1 (PCM);b=FFFE (Extensible);c=2;"},
      {"bits", "bits 32\nu14+1: w\nu14+1: h\nb1: alpha\nu3: version\nend\nu8: after\n",
       // width-1 = 399, height-1 = 299, alpha 1, version 0
       Cat({Le32(399u | 299u << 14 | 1u << 28), {9}}), -1,
       "w=400;h=300;alpha=True;version=0;after=9;"},
      {"bits passed over", "bits 8\nu2: a\nskip 4\nu2: b\nend\n", {0xC1}, -1, "a=1;b=3;"},
      {"repeat as many as a count",
       "u8: n\nrepeat R\ncount n\nu8: v\nend\n",
       {2, 5, 6, 7},
       -1,
       "n=2;R 1: v=5;R 2: v=6;"},
      {"a count beyond the chunk's end",
       "u8: n\nrepeat R\ncount n\nu16: v\nend\n",
       {9, 1, 0, 2},
       -1,
       "n=9;R 1: v=1;R 2=(incomplete: 1 of 2 bytes);"},
      {"a count never read", "repeat R\ncount n\nu8: v\nend\n", {4, 5}, -1, "R 1: v=4;R 2: v=5;"},
      {"a counted group the file ends before: its first missing entry",
       "u16: n\nrepeat R\ncount n\nu16: v\nend\n", Le16(2), 6,
       "n=2;R 1=(incomplete: 0 of 2 bytes);"},
      {"a group to the chunk's end that the file ends before",
       "repeat R\nu16: v\nend\n",
       {1, 0},
       6,
       "R 1: v=1;R 2=(incomplete: 0 of 2 bytes);"},
      {"a counted group whole before the file's end shows no more",
       "u8: n\nrepeat R\ncount n\nu8: v\nend\n",
       {1, 7},
       5,
       "n=1;R 1: v=7;"},
      {"signed bits", "bits 8\ns4: lo\nx4: hi\nend\n", {0xAF}, -1, "lo=-1;hi=A;"},
      {"ends between fields", "u16: a\nu16: b\n", {1, 0}, -1, "a=1;"},
      {"ends inside a field", "u16: a\nu32: b\nu8: c\n", {1, 0, 2, 0}, -1, "a=1;b=(incomplete);"},
      {"size 0 shows nothing", "u8: a\n", {7}, 0, ""},
      {"never past the chunk's end", "u32: a\n", {1, 2, 3}, -1, "a=(incomplete);"},
      {"past the file's end", "u16: a\nu16: b\n", {1, 0}, 6, "a=1;"},
      {"switch by a field before",
       "u8: kind\nswitch kind\ncase 1\nu8: one\ncase 2\ncase 3\n"
       "u8: two or three\nelse\nu8: other\nend\nu8: after\n",
       {3, 9, 8},
       -1,
       "kind=3;two or three=9;after=8;"},
      {"switch else",
       "u8: kind\nswitch kind\ncase 1\nu8: one\nelse\nu8: other\nend\n",
       {7, 9},
       -1,
       "kind=7;other=9;"},
      {"switch with no match and no else",
       "u8: kind\nswitch kind\ncase 1\nu8: one\nend\nu8: z\n",
       {7, 9},
       -1,
       "kind=7;z=9;"},
      {"switch on an unknown field takes else",
       "switch nothing\ncase 0\nu8: zero\nelse\nu8: other\nend\n",
       {5},
       -1,
       "other=5;"},
      {"switch on a fourcc",
       "fourcc: t\nswitch t\ncase vids\nu8: video\ncase auds\nu8: audio\nend\n",
       Cat({Raw("auds"), {4}}), -1, "t=auds;audio=4;"},
      {"switch on a signed value",
       "s8: v\nswitch v\ncase -2\nu8: minus two\nend\n",
       {0xFE, 1},
       -1,
       "v=-2;minus two=1;"},
      {"repeat to the end",
       "u8: n\nrepeat Cue\nu8: id\nskip 1\nu8: pos\nend\nu8: never\n",
       {2, 1, 0, 10, 2, 0, 20},
       -1,
       "n=2;Cue 1: id=1;Cue 1: pos=10;Cue 2: id=2;Cue 2: pos=20;"},
      {"repeat with a partial entry",
       "repeat\nu16: v\nend\n",
       {1, 0, 2},
       -1,
       "1: v=1;2=(incomplete: 1 of 2 bytes);"},
      {"repeat of bits",
       "repeat R\nbits 8\nu4: lo\nu4: hi\nend\nend\n",
       {0x21, 0x43},
       -1,
       "R 1: lo=1;R 1: hi=2;R 2: lo=3;R 2: hi=4;"},
      {"classic text ends the chunk", "u8: a\na4\tt\nu8: never\n", Raw("\x01Hel\0lo"sv), -1,
       "a=1;t=Hel l;"},
  };
  // SCOPED_TRACE names the failing case in the report, since all cases share one EXPECT.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.fields, c.data, c.size), c.rows);
  }
}

// Each entry is 16 bytes, so row 4*e+2 is the Offset of entry e, counted from 0 but shown from 1.
// For e=999999 the expected offset is 999999*7 = 6999993.
TEST(ExtendedRows, AMillionEntriesAreReadOnlyWhenAsked) {
  // idx1: four u32 per entry, a million entries.
  const uint32_t entries = 1000000;
  Bytes data(size_t(entries) * 16);
  for (uint32_t e = 0; e < entries; ++e) {
    const Bytes offset = Le32(e * 7);
    // The Offset field sits 8 bytes into each entry, after the fourcc and the flags. The other
    // bytes stay zero.
    std::copy(offset.begin(), offset.end(), data.begin() + e * 16 + 8);
  }
  const auto t = Described(
      "n\n#extended\nidx1\tIndex\nrepeat Entry\nfourcc: Id\nx32: Flags\nu32: Offset\n"
      "u32: Size\nend\n");
  // Wraps the memory source only to count ReadAt calls, so the test can bound how much the rows
  // read.
  struct CountingSource final : riff::ByteSource {
    explicit CountingSource(Bytes b) : inner(std::move(b)) {}
    size_t ReadAt(uint64_t offset, void* dst, size_t count) override {
      ++reads;
      return inner.ReadAt(offset, dst, count);
    }
    riff::MemorySource inner;
    uint64_t reads = 0;
  } source(Chunk("idx1", data));
  auto rows = inspector::MakeFieldRows(source, 8, t, t.chunkDefs[0], uint32_t(data.size()), ".");
  EXPECT_EQ(rows->size(), 4u * entries);
  // Fewer than 10 reads for a million entries means the row count comes without walking the
  // entries. The later bound of 30 covers two lookups far apart.
  EXPECT_LT(source.reads, 10u);
  EXPECT_EQ(RowsText(*rows, 4u * 999999 + 2, 1), "Entry 1000000: Offset=6999993;");
  EXPECT_EQ(RowsText(*rows, 4u * 500000 + 2, 1), "Entry 500001: Offset=3500000;");
  EXPECT_LT(source.reads, 30u);
}

// Rows of a flat field list stop at kMaxLeadingRows. One last row follows whose name is an
// ellipsis (U+2026) and whose value says more fields are hidden.
TEST(ExtendedRows, LeadingRowsAreCapped) {
  std::string fields;
  for (size_t i = 0; i < inspector::kMaxLeadingRows + 10; ++i) fields += "u8: f\n";
  const Bytes data(inspector::kMaxLeadingRows + 10, 1);
  const auto t = Described("n\n#extended\ntest\tTest\n" + fields);
  riff::MemorySource source(Chunk("test", data));
  auto rows = inspector::MakeFieldRows(source, 8, t, t.chunkDefs[0], uint32_t(data.size()), ".");
  ASSERT_EQ(rows->size(), inspector::kMaxLeadingRows + 1);
  EXPECT_EQ(RowsText(*rows, inspector::kMaxLeadingRows, 1),
            "\xE2\x80\xA6=(more fields not shown);");
}

// "switch strh: Type" chooses by the Type field of the strh chunk in the same list. The first list
// has "vids", so it reads a u32 of 40. The second has "auds", so it reads a u16 of the
// little-endian 1. The third list has no strh, so it falls to else.
TEST(ExtendedRows, StrfChoosesByTheStrhBeforeIt) {
  const auto t = Described(
      "AVI stream list\n#extended\n"
      "strh\tStream header\nfourcc: Type\nfourcc: Handler\n"
      "strf\tStream format\nswitch strh: Type\ncase vids\nu32: Header size\ncase auds\n"
      "u16: Format tag\nelse\nu8: Other\nend\n");
  const Bytes file =
      List("RIFF", "AVI ",
           {List("LIST", "strl", {Chunk("strh", Raw("vidsDIB ")), Chunk("strf", Le32(40))}),
            List("LIST", "strl", {Chunk("strh", Raw("audsxxxx")), Chunk("strf", Le32(1))}),
            List("LIST", "strl", {Chunk("strf", Le32(1))})});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  // The whole file is parsed into a tree so that ReportNode can look at a strf node's sibling
  // strh.
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  std::vector<std::string> strf;
  for (int32_t i = 0; i < int32_t(tree.size()); ++i) {
    if (tree.Text(i) != "strf") continue;
    const auto report = inspector::ReportNode(source, tree, i, t, false, ".");
    std::string text;
    // value_or("") writes a row without a value as "name=".
    for (const auto& item : report.fields) text += item.name + "=" + item.value.value_or("") + ";";
    strf.push_back(text);
  }
  EXPECT_EQ(strf, (std::vector<std::string>{"Header size=40;", "Format tag=1;", "Other=1;"}));
}

// In classic layouts a text field's length sets where every later field starts. Random access has
// to reproduce what a full DecodeFields pass gives.
TEST(ClassicRows, AnyRowInAnyOrderGivesTheFieldLoopsText) {
  // Mixed fields whose places depend on text fields before them.
  std::string fields;
  // Index 0 gives a text, 1 a u8, and 5 an x16, since 5 is not a multiple of 3 but is one of 5.
  for (int i = 0; i < 700; ++i) fields += i % 3 == 0 ? "a2\tt\n" : i % 5 ? "u8\tn\n" : "x16\th\n";
  const auto t = Described("n\ntest\tTest\n" + fields);
  Bytes data(3000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 13);
  // The declared 100000 bytes outrun the 3000 present, so later fields fall past the file's end.
  riff::MemorySource source(Chunk("test", data, 100000));
  const auto all = inspector::DecodeFields(source, 8, t, t.chunkDefs[0], 100000, ".");
  auto rows = inspector::MakeFieldRows(source, 8, t, t.chunkDefs[0], 100000, ".");
  ASSERT_EQ(rows->size(), all.size());
  ASSERT_GT(all.size(), 300u);  // a checkpoint lies behind row 256
  // The order jumps back from 299 to 0, revisits 256, and hits the last row. Lookups must match
  // the full decode whatever order they come in, and on repeats.
  for (uint64_t i : {uint64_t(299), uint64_t(0), uint64_t(257), uint64_t(256), uint64_t(1),
                     uint64_t(all.size() - 1), uint64_t(255), uint64_t(256)}) {
    SCOPED_TRACE(i);
    const auto item = rows->Row(i);
    EXPECT_EQ(item.name, all[i].name);
    EXPECT_EQ(item.value, all[i].value);
  }
}

TEST(ClassicRows, AMillionEmptyTextFieldsCostNothingUntilShown) {
  std::string text = "n\ntest\tTest\n";
  for (int i = 0; i < 1000000; ++i) text += "a\tEmpty\n";
  const auto t = Described(text);
  riff::MemorySource source(Chunk("test", Raw("x")));
  auto rows = inspector::MakeFieldRows(source, 8, t, t.chunkDefs[0], 1, ".");
  // The size comes from the description's million lines, without decoding any of them.
  EXPECT_EQ(rows->size(), 1000000u);
  // Each text field reads the chunk's one byte from where the one before it ended.
  EXPECT_EQ(RowsText(*rows, 0, 2), "Empty=x;Empty=;");
  EXPECT_EQ(RowsText(*rows, 999999), "Empty=;");
}

// The limit counts characters, not bytes. In the umlaut case, 600 two-byte characters are cut
// after 512 bytes, which is 256 characters. Exactly 256 characters come back unchanged, with no
// ellipsis.
TEST(ShownText, CutsLongTextsOnACharacterBoundary) {
  EXPECT_EQ(inspector::ShownText("short"), "short");
  EXPECT_EQ(inspector::ShownText(std::string(256, 'a')), std::string(256, 'a'));
  EXPECT_EQ(inspector::ShownText(std::string(5000000, 'a')),
            std::string(256, 'a') + "\xE2\x80\xA6");
  std::string umlauts;
  for (int i = 0; i < 600; ++i) umlauts += "\xC3\xB6";
  EXPECT_EQ(inspector::ShownText(umlauts), umlauts.substr(0, 512) + "\xE2\x80\xA6");
  // Windows-1252 bytes stay readable.
  EXPECT_EQ(inspector::ShownText("K\xF6ln"), "K\xC3\xB6ln");
  // A second argument sets the limit: 3 keeps "abc" and adds the ellipsis.
  EXPECT_EQ(inspector::ShownText("abcdef", 3), "abc\xE2\x80\xA6");
}

TEST(ClassicRows, HugeNamesAreCut) {
  const auto t = Described("n\ntest\tTest\nu8\t" + std::string(5000000, 'N') + "\n");
  riff::MemorySource source(Chunk("test", {1}));
  auto rows = inspector::MakeFieldRows(source, 8, t, t.chunkDefs[0], 1, ".");
  // Field names go through the same cut as values: 256 characters and an ellipsis.
  EXPECT_EQ(rows->Row(0).name, std::string(256, 'N') + "\xE2\x80\xA6");
}

}  // namespace
