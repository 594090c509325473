// Finding and loading description files beside the shown file and beside the program.
#include "descriptions/list_def_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "descriptions/tables_text.h"
#include "riff/fourcc.h"
#include "support/description_text.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ChunkDefsText;
using testing_support::TempDir;

constexpr uint32_t kWave = riff::MakeFourCC('w', 'a', 'v', 'e');

TEST(LoadListDef, FileBesideTheShownFileWins) {
  TempDir fileDir, appDir;
  fileDir.Write("wave.rld", "Near\nfmt \tFormat\nu16\tTag");
  appDir.Write("wave.rld", "Far\nfmt \tOther");
  descriptions::DescriptionTables t;
  descriptions::LoadListDef(t, kWave, {fileDir.dir(), appDir.dir()});
  EXPECT_EQ(t.numListDefs, 1u);
  EXPECT_EQ(*t.ListName(kWave), "Near");
  EXPECT_EQ(ChunkDefsText(t), "fmt |Format u16|Tag\n");
}

TEST(LoadListDef, FallsBackToTheProgramsDirectory) {
  TempDir fileDir, appDir;
  appDir.Write("wave.rld", "Far\nfmt \tOther");
  descriptions::DescriptionTables t;
  descriptions::LoadListDef(t, kWave, {fileDir.dir(), appDir.dir()});
  EXPECT_EQ(*t.ListName(kWave), "Far");
}

TEST(LoadListDef, MissingFileKeepsAnEntryWithoutName) {
  TempDir dir;
  descriptions::DescriptionTables t;
  descriptions::OnListType(t, kWave, {dir.dir(), dir.dir()});
  descriptions::OnListType(t, kWave, {dir.dir(), dir.dir()});
  EXPECT_EQ(t.numListDefs, 1u);
  EXPECT_EQ(t.listDefs[0].nameOfs, descriptions::kNoName);
  EXPECT_FALSE(t.ListName(kWave));
  EXPECT_TRUE(t.defText.empty());
}

TEST(LoadListDef, TypeWithSlashIsNeverLookedUp) {
  TempDir dir;
  std::filesystem::create_directory(dir.dir() + "ab");
  dir.Write("ab/c.rld", "Escaped");
  descriptions::DescriptionTables t;
  descriptions::LoadListDef(t, riff::MakeFourCC('a', 'b', '/', 'c'), {dir.dir(), dir.dir()});
  EXPECT_EQ(t.numListDefs, 1u);
  EXPECT_FALSE(t.ListName(riff::MakeFourCC('a', 'b', '/', 'c')));
}

TEST(LoadListDef, TypeWithSpaceFindsItsFile) {
  TempDir dir;
  dir.Write("avi .rld", "AVI video");
  descriptions::DescriptionTables t;
  const uint32_t avi = riff::LowerListType(riff::MakeFourCC('A', 'V', 'I', ' '));
  descriptions::OnListType(t, avi, {dir.dir(), ""});
  EXPECT_EQ(*t.ListName(avi), "AVI video");
}

TEST(LoadListDef, DirectoryAndFifoCountAsMissing) {
  TempDir near, far;
  std::filesystem::create_directory(near.dir() + "wave.rld");
  ASSERT_EQ(mkfifo((near.dir() + "info.rld").c_str(), 0600), 0);
  far.Write("info.rld", "Info from far");
  descriptions::DescriptionTables t;
  descriptions::OnListType(t, kWave, {near.dir(), ""});
  const uint32_t info = riff::MakeFourCC('i', 'n', 'f', 'o');
  descriptions::OnListType(t, info, {near.dir(), far.dir()});
  EXPECT_FALSE(t.ListName(kWave));
  EXPECT_EQ(*t.ListName(info), "Info from far");
}

TEST(LoadListDef, ListTableTakes256Types) {
  TempDir dir;
  descriptions::DescriptionTables t;
  for (uint32_t i = 0; i < 300; ++i)
    descriptions::OnListType(t, riff::MakeFourCC('t', char('a' + i % 26), char('a' + i / 26), 'x'),
                             {dir.dir(), ""});
  EXPECT_EQ(t.numListDefs, 256u);
}

TEST(LoadListDef, BlocksOfSeveralFilesKeepTheirOffsets) {
  TempDir dir;
  dir.Write("wave.rld", "Wave\nfmt \tFormat\nu16\tTag");
  dir.Write("info.rld", "Info\nINAM\tName\na\tText");
  descriptions::DescriptionTables t;
  descriptions::OnListType(t, kWave, {dir.dir(), ""});
  descriptions::OnListType(t, riff::MakeFourCC('i', 'n', 'f', 'o'), {dir.dir(), ""});
  EXPECT_EQ(ChunkDefsText(t), "fmt |Format u16|Tag\nINAM|Name a0|Text\n");
  const std::string wave = "Wave\nfmt \tFormat\nu16\tTag";
  EXPECT_EQ(t.listDefs[1].nameOfs, int32_t(2 * wave.size() + 1));
  t.Clear();
  EXPECT_EQ(t.numListDefs, 0u);
  EXPECT_EQ(t.numChunkDefs, 0u);
  EXPECT_TRUE(t.defText.empty());
}

TEST(LoadListDef, RandomBytesNeverReadOutsideTheBuffer) {
  TempDir dir;
  dir.Write("wave.rld", testing_support::Noise(1 << 20, 12345));
  descriptions::DescriptionTables t;
  descriptions::OnListType(t, kWave, {dir.dir(), ""});
  for (uint32_t i = 0; i < t.numChunkDefs; ++i) {
    const auto& c = t.chunkDefs[i];
    EXPECT_LT(c.nameOfs, t.defText.size());
    for (uint32_t f = 0; f < c.fieldCount; ++f) EXPECT_LT(t.Field(c, f).nameOfs, t.defText.size());
  }
}

}  // namespace
