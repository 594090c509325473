// tavrel-dump's options: the table, "--", "-" and the usage errors.
#include "dump/command_line.h"

#include <gtest/gtest.h>

namespace {

// These are the expected flags, the files in their order and the error text, which is empty when
// there is none.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  bool json, help, version;
  std::vector<std::string> files;
  std::string error;
};

// After "--" every argument is a file, even a second "--". Help stops the reading, so later
// unknown options go unnoticed, but an unknown option met first wins and leaves help false. Files
// read before an error are kept.
TEST(CommandLine, Table) {
  const ParseCase cases[] = {
      {"one file", {"a.wav"}, false, false, false, {"a.wav"}, ""},
      {"json, files in order", {"b", "--json", "a"}, true, false, false, {"b", "a"}, ""},
      {"dash is standard input", {"-", "--json"}, true, false, false, {"-"}, ""},
      {"double dash ends options",
       {"--", "--json", "-x"},
       false,
       false,
       false,
       {"--json", "-x"},
       ""},
      {"second double dash is a file", {"--", "--"}, false, false, false, {"--"}, ""},
      {"help ends the reading", {"--help", "--bogus"}, false, true, false, {}, ""},
      {"short help", {"a", "-h"}, false, true, false, {"a"}, ""},
      {"version", {"--version"}, false, false, true, {}, ""},
      {"unknown long option", {"a", "--jsn"}, false, false, false, {"a"}, "unknown option '--jsn'"},
      {"unknown before help",
       {"--jsn", "--help"},
       false,
       false,
       false,
       {},
       "unknown option '--jsn'"},
      {"unknown short option", {"-x"}, false, false, false, {}, "unknown option '-x'"},
      {"value for a flag",
       {"--json=1", "a"},
       false,
       false,
       false,
       {},
       "option '--json' takes no value"},
      {"unknown with a value", {"--jsn=1"}, false, false, false, {}, "unknown option '--jsn=1'"},
      {"no file", {"--json"}, true, false, false, {}, "no file given"},
      {"nothing", {}, false, false, false, {}, "no file given"},
      {"empty argument is a file", {""}, false, false, false, {""}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors come back as bare text, without the program name or the hint that CommandLines
    // expects on standard error.
    const dump::CommandLine line = dump::ParseCommandLine(c.args);
    EXPECT_EQ(line.json, c.json);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.files, c.files);
    EXPECT_EQ(line.error, c.error);
  }
}

}  // namespace
