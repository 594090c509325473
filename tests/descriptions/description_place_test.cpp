// Which description files beside the shown file are read: regular files that lie in its
// folder, links included when they point within it; never a link to a file elsewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "descriptions/list_def_loader.h"
#include "riff/fourcc.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

constexpr uint32_t kWave = riff::MakeFourCC('w', 'a', 'v', 'e');

struct Place {
  const char* name;
  // Makes what lies at <shown>/wave.rld; `elsewhere` is another folder of the user's.
  std::function<void(const TempDir& shown, const TempDir& elsewhere)> make;
  const char* listName;  // "Shipped": the file beside the shown one was passed over
};

void Link(const std::string& target, const std::string& at) {
  ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
}

const Place kPlaces[] = {
    {"a regular file",
     [](const TempDir& shown, const TempDir&) { shown.Write("wave.rld", "Near"); }, "Near"},
    {"a link to a file elsewhere",
     [](const TempDir& shown, const TempDir& elsewhere) {
       Link(elsewhere.Write("secret", "API_KEY=1234\n"), shown.dir() + "wave.rld");
     },
     "Shipped"},
    {"a relative link that climbs out",
     [](const TempDir& shown, const TempDir& elsewhere) {
       elsewhere.Write("secret", "API_KEY=1234\n");
       Link("../" + fs::path(elsewhere.dir()).parent_path().filename().string() + "/secret",
            shown.dir() + "wave.rld");
     },
     "Shipped"},
    {"a link within the folder to a link that leaves it",
     [](const TempDir& shown, const TempDir& elsewhere) {
       Link(elsewhere.Write("secret", "API_KEY=1234\n"), shown.dir() + "other");
       Link("other", shown.dir() + "wave.rld");
     },
     "Shipped"},
    {"a link to a file in the same folder",
     [](const TempDir& shown, const TempDir&) {
       shown.Write("riff-wave.rld", "Near by link");
       Link("riff-wave.rld", shown.dir() + "wave.rld");
     },
     "Near by link"},
    {"a link into a subfolder",
     [](const TempDir& shown, const TempDir&) {
       fs::create_directory(shown.dir() + "rld");
       shown.Write("rld/wave.rld", "Near in a subfolder");
       Link(shown.dir() + "rld/wave.rld", shown.dir() + "wave.rld");
     },
     "Near in a subfolder"},
    {"a dangling link",
     [](const TempDir& shown, const TempDir&) { Link("nothing", shown.dir() + "wave.rld"); },
     "Shipped"},
};

class DescriptionPlace : public testing::TestWithParam<Place> {};

TEST_P(DescriptionPlace, OnlyFilesWithinTheShownFilesFolderAreRead) {
  TempDir shown, elsewhere, app;
  app.Write("wave.rld", "Shipped");
  GetParam().make(shown, elsewhere);
  descriptions::DescriptionTables t;
  descriptions::OnListType(t, kWave, {shown.dir(), app.dir()});
  ASSERT_TRUE(t.ListName(kWave));
  EXPECT_EQ(*t.ListName(kWave), GetParam().listName);
}

INSTANTIATE_TEST_SUITE_P(Places, DescriptionPlace, testing::ValuesIn(kPlaces),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!isalnum(uint8_t(c))) c = '_';
                           return name;
                         });

// The shown file's folder reached through a link of its own: its files are still its own.
TEST(DescriptionPlace, FolderReachedThroughALink) {
  TempDir real, links, app;
  app.Write("wave.rld", "Shipped");
  real.Write("wave.rld", "Near");
  Link(real.dir(), links.dir() + "music");
  descriptions::DescriptionTables t;
  descriptions::OnListType(t, kWave, {links.dir() + "music/", app.dir()});
  EXPECT_EQ(*t.ListName(kWave), "Near");
}

// The user's own folder and the program's are the user's: links there are followed.
TEST(DescriptionPlace, UserFolderMayLinkAnywhere) {
  TempDir shown, user, elsewhere;
  Link(elsewhere.Write("mine.rld", "Mine"), user.dir() + "wave.rld");
  descriptions::DescriptionTables t;
  descriptions::OnListType(t, kWave, {shown.dir(), "", user.dir()});
  EXPECT_EQ(*t.ListName(kWave), "Mine");
}

}  // namespace
