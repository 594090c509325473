// The value labels and the choice of view for a selected chunk.
#include "inspector/chunk_summary.h"

#include <gtest/gtest.h>

#include "riff/fourcc.h"
#include "support/description_text.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

descriptions::DescriptionTables Tables() {
  auto t = Described("Wave form\nfmt \tFormat\nu16\tTag\n", riff::MakeFourCC('w', 'a', 'v', 'e'));
  t.listDefs[t.numListDefs++] = {riff::MakeFourCC('i', 'n', 'f', 'o'), descriptions::kNoName};
  return t;
}

const Bytes kFile = List("RIFF", "WAVE",
                         {Chunk("fmt ", Bytes(16, 1)), Chunk("FMT ", Bytes(2, 0)),
                          List("LIST", "INFO", {}), Chunk("LIST", Bytes(0), 0),
                          Chunk("list", Raw("INFO")), Chunk("big ", {}, 0x80000000u, false)});

struct SummaryCase {
  const char* name;
  inspector::NodeInfo node;
  bool hexView;
  std::vector<std::string> labels;  // file offset, list offset, size, subchunks
  inspector::ViewKind view;
  std::string title;
};

TEST(Summarize, Table) {
  using V = inspector::ViewKind;
  const SummaryCase cases[] = {
      {"root", {0, std::nullopt, 6}, false, {"0", "n/a", "74", "6"}, V::kListSummary, "Wave form"},
      {"first chunk", {12, 0, 0}, false, {"12", "0", "16", "n/a"}, V::kFieldList, "Format"},
      {"described in hex view", {12, 0, 0}, true, {"12", "0", "16", "n/a"}, V::kHexDump, ""},
      {"id case counts", {36, 0, 0}, false, {"36", "24", "2", "n/a"}, V::kHexDump, ""},
      {"list without name", {46, 0, 0}, false, {"46", "34", "0", "0"}, V::kListSummary, "unknown"},
      {"list of size 0", {58, 0, 0}, false, {"58", "46", "-4", "0"}, V::kListSummary, "unknown"},
      {"lower-case list is a leaf", {66, 0, 0}, false, {"66", "54", "4", "n/a"}, V::kHexDump, ""},
      {"top-bit size unsigned",
       {78, 0, 0},
       false,
       {"78", "66", "2147483648", "n/a"},
       V::kHexDump,
       ""},
  };
  const auto tables = Tables();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    riff::MemorySource source(kFile);
    const auto s = inspector::Summarize(source, c.node, tables, c.hexView);
    EXPECT_EQ(std::vector<std::string>({s.fileOffset, s.listOffset, s.size, s.subchunks}),
              c.labels);
    EXPECT_EQ(s.view, c.view);
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.chunkPos, c.node.offset);
  }
}

TEST(Summarize, ListTypeCutOffReadsUnknown) {
  // A file ending inside the root's list type: the "Error" node shows offset 0.
  const auto tables = Tables();
  riff::MemorySource source(Cat({Raw("RIFF"), Le32(4), Raw("WA")}));
  const auto s = inspector::Summarize(source, {0, std::nullopt, 0}, tables, false);
  EXPECT_EQ(s.view, inspector::ViewKind::kListSummary);
  EXPECT_EQ(s.title, "unknown");
  EXPECT_EQ(s.size, "0");
}

}  // namespace
