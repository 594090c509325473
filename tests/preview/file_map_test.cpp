// The file map's cells: kinds by id, bands by nesting level, chunks smaller than a column
// summed into it, cut chunks and trailing bytes, and which chunk a pixel names.
#include "preview/file_map.h"

#include <gtest/gtest.h>

#include "riff/fourcc.h"
#include "riff/walk.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;
using preview::ChunkKind;

riff::ChunkTree Walk(const Bytes& bytes) {
  riff::MemorySource source(bytes);
  riff::ChunkTree tree;
  riff::WalkFile(source, bytes.size(), tree);
  return tree;
}

// One band's cells as letters: L list, H header, D data, I index, M metadata, P padding,
// U unknown, T trailing, X missing, '.' nothing.
std::string Band(const preview::FileMap& map, int band) {
  static const char kLetters[] = ".LHDIMPUTX";
  std::string out;
  for (int c = 0; c < map.columns(); ++c) out += kLetters[int(map.At(band, c))];
  return out;
}

TEST(ChunkKind, ById) {
  using riff::MakeFourCC;
  const uint32_t wave = MakeFourCC('W', 'A', 'V', 'E'), info = MakeFourCC('I', 'N', 'F', 'O');
  const uint32_t sdta = MakeFourCC('s', 'd', 't', 'a'), movi = MakeFourCC('m', 'o', 'v', 'i');
  const struct {
    const char* id;
    uint32_t parent;
    ChunkKind kind;
  } cases[] = {
      {"fmt ", wave, ChunkKind::kHeader},   {"data", wave, ChunkKind::kData},
      {"ISFT", info, ChunkKind::kMetadata}, {"smpl", wave, ChunkKind::kMetadata},
      {"smpl", sdta, ChunkKind::kData},     {"00dc", movi, ChunkKind::kData},
      {"01wb", movi, ChunkKind::kData},     {"ix01", 0, ChunkKind::kIndex},
      {"idx1", 0, ChunkKind::kIndex},       {"JUNK", movi, ChunkKind::kPadding},
      {"abcd", wave, ChunkKind::kUnknown},  {"00zz", movi, ChunkKind::kUnknown},
      {"ixab", 0, ChunkKind::kUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(preview::KindOf(MakeFourCC(c.id[0], c.id[1], c.id[2], c.id[3]), false, c.parent),
              c.kind);
  }
  EXPECT_EQ(preview::KindOf(riff::kList, true, wave), ChunkKind::kList);
}

TEST(FileMap, OneColumnPerByteShowsEveryChunkInItsBand) {
  // RIFF(WAVE)@0 { fmt @12 (4), LIST(INFO)@24 { ISFT@36 (2) }, data@46 (2) } = 56 bytes.
  const Bytes file = List("RIFF", "WAVE",
                          {Chunk("fmt ", {1, 2, 3, 4}),
                           List("LIST", "INFO", {Chunk("ISFT", {7, 8})}), Chunk("data", {9, 9})});
  ASSERT_EQ(file.size(), 56u);
  const preview::FileMap map(Walk(file), 56, 8);
  EXPECT_EQ(map.bands(), 3);
  EXPECT_EQ(Band(map, 0), std::string(56, 'L'));
  EXPECT_EQ(Band(map, 1), std::string(12, '.') + std::string(12, 'H') + std::string(22, 'L') +
                              std::string(10, 'D'));
  EXPECT_EQ(Band(map, 2), std::string(36, '.') + std::string(10, 'M') + std::string(10, '.'));
}

TEST(FileMap, MoreColumnsThanBytesLeaveNoGaps) {
  // 56 bytes over 150 columns: every column shows the byte under it.
  const Bytes file = List("RIFF", "WAVE",
                          {Chunk("fmt ", {1, 2, 3, 4}),
                           List("LIST", "INFO", {Chunk("ISFT", {7, 8})}), Chunk("data", {9, 9})});
  const preview::FileMap map(Walk(file), 150, 8);
  EXPECT_EQ(Band(map, 0), std::string(150, 'L'));
  const std::string band1 = Band(map, 1);
  EXPECT_EQ(band1.find('.', map.ColumnOf(12)), std::string::npos);
  EXPECT_EQ(band1[size_t(map.ColumnOf(30))], 'L');
  EXPECT_EQ(band1[size_t(map.ColumnOf(55))], 'D');
}

TEST(FileMap, SmallChunksAddUpInTheirColumn) {
  // Under a RIFF header of 12 bytes, 100 JUNK chunks of 8 bytes (12..812), then one data
  // chunk of 388 bytes (812..1200): 4 columns of 300 bytes. The third column holds 212
  // bytes of JUNK chunks, each smaller than the 88 bytes of data there: padding wins.
  Bytes kids = Raw("WAVE");
  for (int i = 0; i < 100; ++i) kids = Cat({kids, Chunk("JUNK", {})});
  kids = Cat({kids, Chunk("data", Bytes(380, 0))});
  const Bytes file = Chunk("RIFF", kids);
  ASSERT_EQ(file.size(), 1200u);
  const preview::FileMap map(Walk(file), 4, 8);
  EXPECT_EQ(Band(map, 1), "PPPD");
  EXPECT_EQ(map.OffsetOf(2), 600u);
  EXPECT_EQ(map.ColumnOf(599), 1);
  EXPECT_EQ(map.ColumnOf(600), 2);
}

TEST(FileMap, CutChunkAndTrailingBytes) {
  // A data chunk claiming 100 bytes of which the file holds 20: the map spans 120 bytes,
  // the last 80 of them missing; and, apart, trailing bytes after a whole RIFF chunk.
  const Bytes cut = List("RIFF", "WAVE", {Chunk("data", Bytes(20, 1), 100)}, 112);
  const preview::FileMap cutMap(Walk(cut), 120, 4);
  EXPECT_EQ(cutMap.extent(), 120u);
  EXPECT_EQ(cutMap.fileSize(), 40u);
  EXPECT_EQ(Band(cutMap, 0), std::string(40, 'L') + std::string(80, 'X'));
  EXPECT_EQ(Band(cutMap, 1), std::string(12, '.') + std::string(28, 'D') + std::string(80, 'X'));
  EXPECT_FALSE(cutMap.problemColumns().empty());

  const Bytes trailing = Cat({List("RIFF", "WAVE", {Chunk("data", {1, 2})}), Raw("xyz")});
  const preview::FileMap trailingMap(Walk(trailing), int(trailing.size()), 4);
  EXPECT_EQ(Band(trailingMap, 0), std::string(22, 'L') + "TTT");
}

TEST(FileMap, DeeperLevelsThanBandsAreLeftToTheLastBand) {
  const Bytes file = DeepNest(10);
  const preview::FileMap map(Walk(file), int(file.size()), 4);
  EXPECT_EQ(map.bands(), 4);
  EXPECT_EQ(Band(map, 3), std::string(36, '.') + std::string(file.size() - 36, 'L'));
}

TEST(FileMap, ListsWithinOneColumnShowTheirFirstSubchunksBelow) {
  // RIFF(AVI ) { LIST(movi) { 100 x LIST(rec ) { 00dc (8), JUNK (0) } } } over 8 columns:
  // each rec list (36 bytes) lies within a column of about 460 bytes.
  Bytes recs = Raw("movi");
  for (int i = 0; i < 100; ++i)
    recs = Cat({recs, List("LIST", "rec ", {Chunk("00dc", Bytes(8, 1)), Chunk("JUNK", {})})});
  const Bytes file = List("RIFF", "AVI ", {Chunk("LIST", recs)});
  const preview::FileMap map(Walk(file), 8, 8);
  EXPECT_EQ(map.bands(), 4);
  EXPECT_EQ(Band(map, 2), "LLLLLLLL");
  EXPECT_EQ(Band(map, 3), "DDDDDDDD");
}

TEST(ChunkAtLevel, NamesTheChunkOfEachBand) {
  const Bytes file = List("RIFF", "WAVE",
                          {Chunk("fmt ", {1, 2, 3, 4}),
                           List("LIST", "INFO", {Chunk("ISFT", {7, 8})}), Chunk("data", {9, 9})});
  const riff::ChunkTree tree = Walk(file);
  const struct {
    uint64_t offset;
    int band;
    int32_t node;
  } cases[] = {{0, 0, 0},   {40, 0, 0}, {40, 1, 2},  {40, 2, 3},
               {20, 2, -1}, {55, 1, 4}, {56, 0, -1}, {8, 1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " band " << c.band);
    EXPECT_EQ(preview::ChunkAtLevel(tree, c.offset, c.band), c.node);
  }
}

TEST(FileMap, ExtentPastFourGiBCountsTheWideSize) {
  // A node store as an RF64 walk leaves it: a data chunk of 5 GiB whose size field is
  // 0xFFFFFFFF; the file holds all of it.
  riff::ChunkTree tree;
  const int32_t root = tree.Append(0, riff::kRf64, riff::MakeFourCC('W', 'A', 'V', 'E'), UINT32_MAX,
                                   riff::kNoParent, true);
  const uint64_t five = 5ull << 30;
  tree.SetWideSize(root, five + 12);
  const int32_t data = tree.Append(12, riff::MakeFourCC('d', 'a', 't', 'a'), 0, UINT32_MAX, root);
  tree.SetWideSize(data, five);
  tree.Close(root);
  tree.SetFileSize(five + 20);
  const preview::FileMap map(tree, 1000, 4);
  EXPECT_EQ(map.extent(), five + 20);
  EXPECT_EQ(Band(map, 1), std::string(1000, 'D'));
  EXPECT_EQ(preview::ChunkAtLevel(tree, five, 1), data);
}

}  // namespace
