// Where descriptions are looked for: beside the file, the user's folder, the data folder;
// and how the programs find the user's folder and their data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "descriptions/data_dirs.h"
#include "descriptions/list_def_loader.h"
#include "riff/fourcc.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

constexpr uint32_t kWave = riff::MakeFourCC('w', 'a', 'v', 'e');

// Runs `body` with the current directory set to `dir`, then goes back.
template <typename F>
void InDirectory(const std::string& dir, F body) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  body();
  std::filesystem::current_path(before);
}

TEST(LookupOrder, FirstFolderHoldingTheFileWins) {
  struct Case {
    const char* name;
    bool nearFile, inUserDir, inDataDir;
    const char* expected;  // null: no description
  };
  const Case cases[] = {
      {"all three: beside the file", true, true, true, "Near"},
      {"user and data folder: the user's", false, true, true, "User"},
      {"beside the file and data folder", true, false, true, "Near"},
      {"only the user's", false, true, false, "User"},
      {"only the data folder", false, false, true, "Data"},
      {"none", false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir fileDir, userDir, dataDir;
    if (c.nearFile) fileDir.Write("wave.rld", "Near\nfmt \tNear format");
    if (c.inUserDir) userDir.Write("wave.rld", "User\nfmt \tUser format");
    if (c.inDataDir) dataDir.Write("wave.rld", "Data\nfmt \tData format\nu16\tTag");
    descriptions::DescriptionTables t;
    descriptions::OnListType(t, kWave, {fileDir.dir(), dataDir.dir(), userDir.dir()});
    ASSERT_EQ(t.numListDefs, 1u);
    if (!c.expected) {
      EXPECT_FALSE(t.ListName(kWave));
      continue;
    }
    EXPECT_EQ(*t.ListName(kWave), c.expected);
    // The file found replaces the others: only its one chunk is described.
    EXPECT_EQ(t.numChunkDefs, 1u);
  }
}

TEST(LookupOrder, OneLookUpPerListType) {
  TempDir fileDir, userDir, dataDir;
  userDir.Write("wave.rld", "User");
  descriptions::DescriptionTables t;
  const descriptions::LookupDirs dirs{fileDir.dir(), dataDir.dir(), userDir.dir()};
  descriptions::OnListType(t, kWave, dirs);
  fileDir.Write("wave.rld", "Near");
  descriptions::OnListType(t, kWave, dirs);
  EXPECT_EQ(t.numListDefs, 1u);
  EXPECT_EQ(*t.ListName(kWave), "User");
}

TEST(LookupOrder, EmptyUserFolderIsSkippedNotTheCurrentDirectory) {
  TempDir fileDir, dataDir, current;
  dataDir.Write("wave.rld", "Data");
  current.Write("wave.rld", "Current");
  descriptions::DescriptionTables t;
  InDirectory(current.dir(), [&] {
    descriptions::OnListType(t, kWave, {fileDir.dir(), dataDir.dir(), ""});
  });
  EXPECT_EQ(*t.ListName(kWave), "Data");
}

TEST(DataDir, InstalledFolderWhenPresentElseTheProgramsOwn) {
  TempDir prefix;
  std::filesystem::create_directories(prefix.dir() + "bin");
  const std::string bin = prefix.dir() + "bin/";
  EXPECT_EQ(descriptions::DataDirOf(bin, "../share/tavrel"), bin);  // build tree
  EXPECT_EQ(descriptions::DataDirOf(bin, ""), bin);

  std::filesystem::create_directories(prefix.dir() + "share/tavrel");
  EXPECT_EQ(descriptions::DataDirOf(bin, "../share/tavrel"), prefix.dir() + "share/tavrel/");
  EXPECT_EQ(descriptions::DataDirOf(bin, "../share/tavrel/"), prefix.dir() + "share/tavrel/");
  // A file of that name is not a folder.
  std::filesystem::create_directories(prefix.dir() + "share");
  prefix.Write("share/other", "x");
  EXPECT_EQ(descriptions::DataDirOf(bin, "../share/other"), bin);

  // An unknown program folder is not read as the current directory.
  InDirectory(bin, [] { EXPECT_EQ(descriptions::DataDirOf("", "../share/tavrel"), ""); });
}

TEST(DataDir, RunningProgramDirEndsWithSeparator) {
  const std::string dir = descriptions::RunningProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(UserDir, XdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/tavrel/"},
      {nullptr, "/home/u", "/home/u/.local/share/tavrel/"},
      {"", "/home/u", "/home/u/.local/share/tavrel/"},
      {"relative/data", "/home/u", "/home/u/.local/share/tavrel/"},
      {"/x/data", nullptr, "/x/data/tavrel/"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"", "relative", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(descriptions::UserDirOf(c.xdg, c.home), c.expected);
  }
}

}  // namespace
