// Explaining description files line by line.
#include "descriptions/rld_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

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

// Lines the extended parse reads but that are likely not what their writer meant: each
// makes the check fail and says how to mend the line.
TEST(CheckDescription, WarnsOfExtendedLinesThatMislead) {
  const std::string head = "L\n#extended\n";
  const CheckCase cases[] = {
      {"a TAB after the colon", head + "fmt \tF\nu32:\tRate\n",
       "line 4: WARNING: a TAB after the colon makes this a chunk line with the id \"u32:\"",
       false},
      {"a field after a text to the end", head + "c   \tC\ntext: T\nu8: Late\n",
       "line 5: WARNING: never read: a field before it runs to the chunk's end", false},
      {"a field after a repeat without count", head + "c   \tC\nrepeat R\nu8: v\nend\nu8: Late\n",
       "line 7: WARNING: never read", false},
      {"a count that names no field", head + "c   \tC\nu8: n\nrepeat R\ncount N\nu8: v\nend\n",
       "line 6: WARNING: count: no field \"N\" before this line", false},
      {"a count expression that names no field",
       head + "c   \tC\nu8: n\nrepeat R\ncount 2 * [m]\nu8: v\nend\n",
       "WARNING: count: no field \"m\"", false},
      {"an entry size that names no field of its entry",
       head + "c   \tC\nrepeat F\nsize [Length] + 2\nu8: Len\nend\n",
       "line 7: WARNING: end of repeat: its size names no field \"Length\"", false},
      {"a field after a sized repeat", head + "c   \tC\nrepeat F\nsize [n]\nu8: n\nend\nu8: Late\n",
       "line 8: WARNING: never read", false},
      {"a switch that names no field", head + "c   \tC\nu8: Tag\nswitch tag\ncase 1\nu8: v\nend\n",
       "line 5: WARNING: switch: no field \"tag\" before this line", false},
      {"a switch on a chunk not described",
       head + "strf\tF\nswitch strh: Type\ncase vids\nu8: v\nend\n",
       "WARNING: switch: the chunk \"strh\" has no description above in this file", false},
      {"a switch on a field the other chunk lacks",
       head + "strh\tH\nfourcc: Kind\nstrf\tF\nswitch strh: Type\ncase vids\nu8: v\nend\n",
       "WARNING: switch: the chunk \"strh\" has no field \"Type\"", false},
      {"a keyword indented with spaces", head + "c   \tC\nu8: n\nrepeat R\ncount n\nu8: v\n  end\n",
       "line 8: WARNING: spaces before a keyword: indent with TABs (read as end of repeat)", false},
      {"a case value out of range", head + "c   \tC\nu8: k\nswitch k\ncase 300\nu8: v\nend\n",
       "WARNING: case 300: the value 300 does not fit the 8-bit unsigned field", false},
      {"a negative case for a signed field fits",
       head + "c   \tC\ns8: k\nswitch k\ncase -1\nu8: v\nend\n", "0 lines skipped\n", true},
      {"an enumeration value out of range",
       head + "enum E\n1: one\n0x1FF: big\nend\nc   \tC\nu8 E: k\n",
       "WARNING: enumeration E: the value 511 does not fit the 8-bit unsigned field", false},
      {"a text value longer than the field",
       head + "enum T\nabcde: long\nend\nc   \tC\nfourcc T: k\n",
       "the text \"abcde\" is longer than the field's 4 bytes", false},
      {"duplicate enumeration values", head + "enum E\n1: one\n0x01: uno\nend\n",
       "line 5: WARNING: the value \"0x01\" is named above already", false},
      {"a repeat whose cases differ in size",
       head + "c   \tC\nrepeat R\nu8: k\nswitch k\ncase 1\nu16: a\nelse\nu8: b\nend\nend\n",
       "WARNING: end of repeat: the cases of a switch in a repeated group must take the same",
       false},
      {"an encoding chosen by no field", head + "c   \tC\nu8: Enc\ntext by [enc] latin1 utf8: T\n",
       "line 5: WARNING: by: no field \"enc\" before this line", false},
      {"a field after a text to the end of a sized entry",
       head + "c   \tC\nrepeat F\nsize [n]\nu8: n\nlatin1: t\nu8: Late\nend\n",
       "line 8: WARNING: never read", false},
      {"a sized entry of texts up to their NUL and cases of unequal size",
       head + "c   \tC\nrepeat F\nsize [n] + 1\nu8: n\nswitch n\ncase 1\ntext z: a\nelse\nu16: "
              "b\nrest: c\nend\nend\n",
       "0 lines skipped\n", true},
      {"a fixed group refuses a text up to its NUL",
       head + "c   \tC\nrepeat F\ncount 2\ntext z: a\nend\n",
       "line 6: SKIPPED: a repeated group cannot hold a field whose size is not fixed", false},
      {"an at block in a group of fixed entries",
       head + "c   \tC\nu8: n\nrepeat F\ncount n\nu8: o\nat [o]\nu8: v\nend\nend\n",
       "line 8: SKIPPED: an at block stands in a group only where its entries give their size",
       false},
      {"a repeat inside a group of fixed entries",
       head + "c   \tC\nrepeat F\ncount 2\nu8: n\nrepeat G\ncount n\nu8: v\nend\nend\n",
       "line 7: SKIPPED: a repeat stands in a group only where its entries give their size", false},
      {"a repeat inside a group takes no size",
       head + "c   \tC\nrepeat F\nsize 4\nu8: n\nrepeat G\nsize 2\nu8: v\nend\nend\n",
       "line 8: SKIPPED: a repeat inside a group reads its entries one after another: no size",
       false},
      {"a repeat inside a group whose entries show nothing",
       head + "c   \tC\nrepeat F\nsize 4\nu8: n\nrepeat G\ncount n\nskip 1\nend\nend\n",
       "line 10: WARNING: end of repeat: its entries show no row", false},
      {"a skip whose bytes name no field", head + "c   \tC\nskip [N] - 4\nu8: v\n",
       "line 4: WARNING: skip: no field \"N\" before this line", false},
      {"a computed skip in a group of fixed entries",
       head + "c   \tC\nu8: n\nrepeat F\ncount 2\nskip [n]\nu8: v\nend\n",
       "line 7: SKIPPED: a skip of computed bytes stands in a group only where", false},
      {"like a chunk not described above", head + "c   \tC\nlike d\n",
       "line 4: SKIPPED: like: no chunk \"d\" is described above in this file", false},
      {"fields after like", head + "d   \tD\nu8: a\nc   \tC\nlike d\nu8: b\n",
       "line 7: SKIPPED: a chunk laid out like another has no fields of its own", false},
      {"an at block whose place names no field", head + "c   \tC\nat [Off]\nu8: v\nend\n",
       "line 4: WARNING: at: no field \"Off\" before this line", false},
      {"a text whose length names no field", head + "c   \tC\nu8: n\ntext [N]: t\n",
       "line 5: WARNING: no field \"N\" before this line in the chunk gives the text's length",
       false},
      {"names from the file are escaped",
       head + "c   \tC\nu8: n\nswitch n\x1B[2J\ncase 1\nu8: v\nend\n",
       "switch: no field \"n\\x1B[2J\"", false},
      {"a clean extended file", head + "c   \tC\nu8: n\nrepeat R\ncount n\nu8: v\nend\nu8: after\n",
       "0 lines skipped\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    EXPECT_EQ(descriptions::CheckDescription(c.text, out), c.clean) << out.str();
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find('\x1B'), std::string::npos);
  }
}

}  // namespace

namespace {

// The help's example of an extended file reads without a skipped line, and gives the
// layouts it shows.
TEST(CheckDescription, TheHelpsExtendedExampleReads) {
  std::ifstream in(std::string(TAVREL_RLD_DIR) + "../data/Tavrel.hlp", std::ios::binary);
  const std::string help{std::istreambuf_iterator<char>(in), {}};
  const size_t section = help.find("<h2 id=\"extended\">");
  ASSERT_NE(section, std::string::npos);
  const size_t start = help.find("<pre>\n", section);
  const size_t end = help.find("</pre>", start);
  ASSERT_NE(end, std::string::npos);
  std::string text = help.substr(start + 6, end - start - 6);
  for (const auto& [entity, plain] : {std::pair<std::string, std::string>{"&#9;", "\t"},
                                      {"&lt;", "<"},
                                      {"&gt;", ">"},
                                      {"&amp;", "&"}}) {
    for (size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, entity.size(), plain);
  }
  std::ostringstream out;
  EXPECT_TRUE(descriptions::CheckDescription(text, out)) << out.str();
  EXPECT_NE(out.str().find("extended description: 3 chunks"), std::string::npos) << out.str();
}

}  // namespace
