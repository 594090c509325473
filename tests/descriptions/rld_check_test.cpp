// Explaining description files line by line.
#include "descriptions/rld_check.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct CheckCase {
  const char* name;
  std::string text;
  const char* expected;  // a part of the report
  bool clean;
};

TEST(CheckDescription, ReportsHowEachLineIsRead) {
  std::string tooMany = "L\n";
  for (int i = 0; i < 257; ++i) tooMany += "c" + std::to_string(100 + i) + "\tC\n";
  const CheckCase cases[] = {
      {"fields", "L\nfmt \tFormat\nu16\tTag\na\tText\n",
       "line 3:   field u16, 2 bytes: \"Tag\"\nline 4:   field a, text up to its first NUL", true},
      {"counts", "L\nfmt \tFormat\nu16\tTag\n", "description: 1 chunk, 1 field, 0 lines skipped",
       true},
      {"line numbers count blank lines", "L\r\n\r\n\r\nfmt \tF\r\n", "line 4: chunk \"fmt \"",
       true},
      {"prose is skipped quietly", "L\nfmt \tF\nSome words here\n",
       "line 3: skipped (not a chunk or field line): \"Some words here\"", true},
      {"spaces instead of a TAB", "L\nfmt \tF\nu16 Rate\n",
       "SKIPPED: spaces instead of a TAB after the type", false},
      {"chunk with spaces", "L\ncue  Cue\nu32\tN\n",
       "SKIPPED: spaces instead of a TAB after the chunk id", false},
      {"leading spaces", "L\nfmt \tF\n  u16\tRate\n", "SKIPPED: spaces before the line", false},
      {"number not taken", "L\nfmt \tF\ns64\tOffset\n",
       "SKIPPED: a number the letter does not take: s takes 8, 16, 32, not 64", false},
      {"a0", "L\nfmt \tF\na0\tText\n", "a takes any number but 0, or none, not 0", false},
      {"capital", "L\nfmt \tF\nU16\tX\n", "SKIPPED: type letters are lower case", false},
      {"field before a chunk", "L\nu16\tEarly\nfmt \tF\n",
       "SKIPPED: a field line before the first chunk line", false},
      {"beyond 256 chunks", tooMany, "line 258: SKIPPED: beyond 256 chunk descriptions", false},
      {"extended line without the directive", "L\nfmt \tF\nu24: Frames\n",
       "SKIPPED: an extended line in a file without the #extended directive", false},
      {"late directive", "L\nfmt \tF\n#extended\n",
       "SKIPPED: the #extended directive counts only as the first line", false},
      {"TAB as fifth character", "L\nfmt \tF\nu16\t\tRate\n",
       "SKIPPED: a TAB as the fifth character makes this a chunk line", false},
      {"three-digit type", "L\ns100\tX\n",
       "chunk \"s100\": \"X\" (a type with a number of three digits is read as a chunk line)",
       true},
      {"extended", "L\n#extended\nfmt \tF\nu24: Frames\n# note\n",
       "line 2: #extended: the extended lines below are read\nline 3: chunk \"fmt \": \"F\"\n"
       "line 4:   field u24, 3 bytes: \"Frames\"\nline 5: comment\n",
       true},
      {"extended mistake", "L\n#extended\nfmt \tF\nu12: X\n",
       "SKIPPED: the letter u does not take 12", false},
      {"extended with spaces", "L\n#extended\nfmt \tF\nu32 Offset\n",
       "SKIPPED: spaces instead of a colon after the type", false},
      {"controls are shown escaped", "L\nfmt \tF\nu16 \x1B]0;x\x07\n", "\\x1B]0;x\\x07", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    EXPECT_EQ(descriptions::CheckDescription(c.text, out), c.clean) << out.str();
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
  }
}

}  // namespace
