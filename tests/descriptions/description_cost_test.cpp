// What descriptions may cost: a description made huge is cut or passed over with a
// message, and the descriptions of one file together stay within the limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "descriptions/description_limits.h"
#include "descriptions/list_def_loader.h"
#include "descriptions/rld_check.h"
#include "riff/fourcc.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

std::string ManyFields(size_t bytes) {
  const std::string head = "Huge\n#extended\ndata\tData\n";
  std::string text = head;
  text.reserve(bytes);
  while (text.size() + 6 <= bytes) text += "u8: a\n";
  return text;
}

std::string NameOf(const descriptions::DescriptionTables& t, const char* type) {
  const auto name = t.ListName(riff::MakeFourCC(type[0], type[1], type[2], type[3]));
  return name ? std::string(*name) : "(none)";
}

struct Load {
  const char* name;
  size_t bytes;          // of the extended description of many one-byte fields
  const char* listName;  // how the list's name begins
};

// Sizes relative to the limit: under it whole; with a text that fits but lines whose parsed
// form would not, cut; with a text and record area that alone pass it, not read at all.
TEST(DescriptionCost, AHugeDescriptionIsCutOrNotRead) {
  const size_t limit = size_t(descriptions::kMaxDescriptionCost);
  const Load loads[] = {
      {"small", 4096, "Huge"},
      {"lines too costly", limit / 3, "description too large: DIRwave.rld was read up to byte "},
      {"text too large", limit / 2 + 16, "description too large: DIRwave.rld ("},
  };
  for (const Load& load : loads) {
    SCOPED_TRACE(load.name);
    TempDir dir;
    const std::string text = ManyFields(load.bytes);
    dir.Write("wave.rld", text);
    descriptions::DescriptionTables t;
    descriptions::OnListType(t, riff::MakeFourCC('w', 'a', 'v', 'e'), {dir.dir(), ""});
    // Named with the folder it was found in, and the limit that it passed.
    std::string listName = load.listName;
    if (const size_t at = listName.find("DIR"); at != std::string::npos)
      listName.replace(at, 3, dir.dir());
    EXPECT_EQ(NameOf(t, "wave").rfind(listName, 0), 0u) << NameOf(t, "wave");
    if (load.bytes == limit / 2 + 16) {
      EXPECT_NE(NameOf(t, "wave").find("a description file may have at most 33554431 bytes"),
                std::string::npos);
    }
    EXPECT_LE(t.Cost(), descriptions::kMaxDescriptionCost + 4096);
    const bool whole = load.bytes == 4096;
    EXPECT_EQ(t.problems.empty(), whole);
    if (!t.problems.empty()) {
      EXPECT_EQ(t.problems[0], NameOf(t, "wave"));
    }
    if (t.numChunkDefs && t.layouts[0]) {
      const size_t lines = (text.size() - 25) / 6;
      EXPECT_EQ(t.layouts[0]->body.size() == lines, whole);
    }
  }
}

// One description linked under several list types is not read again and again without end.
TEST(DescriptionCost, OneFileUnderManyListTypes) {
  TempDir dir;
  dir.Write("wave.rld", ManyFields(size_t(descriptions::kMaxDescriptionCost) / 4));
  const char* types[] = {"info", "adtl", "hdrl", "movi"};
  for (const char* type : types)
    ASSERT_EQ(::symlink("wave.rld", (dir.dir() + type + ".rld").c_str()), 0);
  descriptions::DescriptionTables t;
  descriptions::OnListType(t, riff::MakeFourCC('w', 'a', 'v', 'e'), {dir.dir(), ""});
  for (const char* type : types)
    descriptions::OnListType(t, riff::MakeFourCC(type[0], type[1], type[2], type[3]),
                             {dir.dir(), ""});
  EXPECT_LE(t.Cost(), descriptions::kMaxDescriptionCost + 4096);
  EXPECT_EQ(NameOf(t, "movi").rfind("description too large: " + dir.dir() + "movi.rld (", 0), 0u)
      << NameOf(t, "movi");
  EXPECT_FALSE(t.problems.empty());
}

// The checker says where it stopped reading and why, in one line.
TEST(DescriptionCost, CheckerSaysWhereItStopped) {
  std::ostringstream out;
  EXPECT_FALSE(descriptions::CheckDescription(
      ManyFields(size_t(descriptions::kMaxDescriptionCost) / 3), out));
  const std::string report = out.str();
  EXPECT_NE(report.find("SKIPPED: description too large: "), std::string::npos);
  EXPECT_EQ(report.find("SKIPPED: description too large: "),
            report.rfind("SKIPPED: description too large: "));
}

}  // namespace
