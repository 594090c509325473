// tavrel-dump run as scripts run it: command lines with their standard output, standard
// error and exit status; the decimal separator under a comma locale; closed pipes.
#include <gtest/gtest.h>

#include "dump/command_line.h"
#include "dump/run_dump.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "version.h"

namespace {

using namespace testing_support;
using namespace dump_testing;

// A form of our own, described beside the files: "val " holds one u32, "flt " a float.
const std::string kDescription =
    "Test form\nval \tValue\nu32\tNumber\nflt \tFloat\nf32\tGain\nf64\tLevel\n";
// The file is 24 bytes: 8 for the RIFF header, 4 for the list type, 8 for the "val " header and 4
// for the value 7, so the RIFF size field is 16.
const Bytes kOk = List("RIFF", "TEST", {Chunk("val ", Le32(7))});
// The size field promises 100 bytes: the walk finds no second header.
const Bytes kDamaged = List("RIFF", "TEST", {Chunk("val ", Le32(7))}, 100);
// 1.5 as a single, 0.25 as a double.
const Bytes kFloats =
    List("RIFF", "TEST", {Chunk("flt ", Cat({Le32(0x3FC00000), Le32(0), Le32(0x3FD00000)}))});

// Each node takes one line, indented two spaces per depth, with its fields two spaces deeper and
// the title from test.rld in parentheses. The RIFF line's Chunk Size 12 is the size field 16 less
// the 4-byte list type; "val " sits at file offset 12, which is offset 0 within the list's
// contents.
const std::string kOkText =
    "RIFF(TEST)  File Offset: 0  List Offset: n/a  Chunk Size: 12  Subchunks: 1  (Test form)\n"
    "  val   File Offset: 12  List Offset: 0  Chunk Size: 4  Subchunks: n/a  (Value)\n"
    "    Number = 7\n";
// The file holds 24 bytes: the size says how much of the RIFF chunk is there, and the
// problems follow the tree.
const std::string kDamagedText =
    "RIFF(TEST)  File Offset: 0  List Offset: n/a  Chunk Size: 96 (12 in the file)  Subchunks: 1  "
    "(Test form)\n"
    "  val   File Offset: 12  List Offset: 0  Chunk Size: 4  Subchunks: n/a  (Value)\n"
    "    Number = 7\n"
    "Error  File Offset: 0  List Offset: n/a  Chunk Size: 96  Subchunks: 0  (Test form)\n"
    "problem at offset 0 (error): the chunk \"RIFF\" at offset 0 runs past the end of the file: "
    "100 bytes, 16 in the file\n";

// Only the RIFF node's size and size field differ between kOk and kDamaged: OkNodes(12, 16) for
// the first and OkNodes(96, 100) for the second. "parent" is the index of the parent node in the
// array, and the dataOffset of "val " is 20, its offset 12 plus its 8-byte header.
std::string OkNodes(int riffSize, int sizeField) {
  return "{\"depth\":0,\"parent\":null,\"text\":\"RIFF(TEST)\",\"id\":\"RIFF\",\"listType\":"
         "\"TEST\",\"offset\":0,"
         "\"listOffset\":null,\"size\":" +
         std::to_string(riffSize) + ",\"subchunks\":1,\"sizeField\":" + std::to_string(sizeField) +
         ",\"dataOffset\":12,\"title\":\"Test form\",\"fields\":[]},"
         "{\"depth\":1,\"parent\":0,\"text\":\"val \",\"id\":\"val "
         "\",\"listType\":null,\"offset\":12,"
         "\"listOffset\":0,\"size\":4,\"subchunks\":null,\"sizeField\":4,\"dataOffset\":20,"
         "\"title\":\"Value\",\"fields\":[{\"name\":\"Number\",\"type\":\"u32\",\"value\":7,"
         "\"text\":\"7\"}]}";
}
// Each file gives one JSON line. file is the name as given ("-" for standard input), and size is
// the file's 24 bytes.
std::string OkJson(const std::string& file) {
  return "{\"schema\":2,\"file\":\"" + file +
         "\",\"status\":\"ok\",\"error\":null,\"size\":24,\"nodes\":[" + OkNodes(12, 16) +
         "],\"problems\":[]}\n";
}
// The tree of kOk is followed by an "Error" node at depth 0 that repeats the RIFF chunk's offset,
// size and size field, and by one truncated problem. Its "16 in the file" is the 24 bytes less the
// 8-byte RIFF header.
const std::string kDamagedJson =
    "{\"schema\":2,\"file\":\"damaged.riff\",\"status\":\"damaged\",\"error\":\"The chunk "
    "structure is damaged\",\"size\":24,\"nodes\":[" +
    OkNodes(96, 100) +
    ",{\"depth\":0,\"parent\":null,\"text\":\"Error\",\"id\":null,\"listType\":null,\"offset\":0,"
    "\"listOffset\":null,\"size\":96,\"subchunks\":0,\"sizeField\":100,\"dataOffset\":12,"
    "\"title\":\"Test form\",\"fields\":[]}],\"problems\":[{\"offset\":0,\"severity\":\"error\","
    "\"kind\":\"truncated\",\"text\":\"the chunk \\\"RIFF\\\" at offset 0 runs past the end of the "
    "file: 100 bytes, 16 in the file\"}]}\n";
// A file that cannot be dumped at all gets a null size and empty node and problem arrays. Its
// error is the same text standard error carries.
std::string Refused(const std::string& file, const std::string& error) {
  return "{\"schema\":2,\"file\":\"" + file + "\",\"status\":\"refused\",\"error\":\"" + error +
         "\",\"size\":null,\"nodes\":[],\"problems\":[]}\n";
}
const std::string kHint = "Try 'tavrel-dump --help' for more information.\n";

class DumpCli : public ::testing::Test {
 protected:
  // Each test writes the description and the sample files afresh into its own folder, which In()
  // hands to every run.
  void SetUp() override {
    dir_.Write("test.rld", kDescription);
    dir_.Write("ok.riff", kOk);
    dir_.Write("damaged.riff", kDamaged);
    dir_.Write("floats.riff", kFloats);
    dir_.Write("short.riff", "RIF");
    // An explicit length of 12 is needed because the size field holds NUL bytes, which would end
    // the literal early.
    dir_.Write("rifx.riff", std::string("RIFX\4\0\0\0TEST", 12));
    dir_.Write("list.riff", std::string("LIST\4\0\0\0TEST", 12));
    dir_.Write("--json", kOk);  // a file that looks like an option
  }
  // By default standard input is Input::kNone. bytes is what standard input delivers when it is a
  // file or a pipe.
  RunOptions In(Input input = Input::kNone, const std::string& bytes = {}) const {
    RunOptions o;
    o.dir = dir_.dir();
    o.input = input;
    o.inputBytes = bytes;
    return o;
  }
  TempDir dir_;
};

struct CliCase {
  const char* name;
  std::vector<std::string> args;
  Input input;
  std::string inputBytes;
  std::string out, err;
  int status;
};

// Status 0 means every file dumped cleanly, 1 that a file was dumped but damaged, and 2 that a
// file was refused or the command line was wrong; with both refused and damaged files, 2 wins.
// With two or more names, each dumped file gets a "==> name <==" heading, with a blank line before
// the next, while JSON gets none. --help and --version give 0 even after a file name.
TEST_F(DumpCli, CommandLines) {
  const std::string okBytes(kOk.begin(), kOk.end());
  const CliCase cases[] = {
      {"one file", {"ok.riff"}, Input::kNone, "", kOkText, "", 0},
      {"one file in JSON", {"--json", "ok.riff"}, Input::kNone, "", OkJson("ok.riff"), "", 0},
      {"options after files", {"ok.riff", "--json"}, Input::kNone, "", OkJson("ok.riff"), "", 0},
      {"two files with headings",
       {"ok.riff", "damaged.riff"},
       Input::kNone,
       "",
       "==> ok.riff <==\n" + kOkText + "\n==> damaged.riff <==\n" + kDamagedText,
       "tavrel-dump: damaged.riff: The chunk structure is damaged\n",
       1},
      {"damaged alone",
       {"damaged.riff"},
       Input::kNone,
       "",
       kDamagedText,
       "tavrel-dump: damaged.riff: The chunk structure is damaged\n",
       1},
      {"damaged in JSON",
       {"--json", "damaged.riff"},
       Input::kNone,
       "",
       kDamagedJson,
       "tavrel-dump: damaged.riff: The chunk structure is damaged\n",
       1},
      {"every kind in JSON, in order",
       {"--json", "ok.riff", "missing.riff", "short.riff", "rifx.riff", "list.riff",
        "damaged.riff"},
       Input::kNone,
       "",
       OkJson("ok.riff") +
           Refused("missing.riff", "Error opening file: No such file or directory") +
           Refused("short.riff", "File too short") +
           Refused("rifx.riff", "Big endian files are not supported") +
           Refused("list.riff", "Not a RIFF file") + kDamagedJson,
       "tavrel-dump: missing.riff: Error opening file: No such file or directory\n"
       "tavrel-dump: short.riff: File too short\n"
       "tavrel-dump: rifx.riff: Big endian files are not supported\n"
       "tavrel-dump: list.riff: Not a RIFF file\n"
       "tavrel-dump: damaged.riff: The chunk structure is damaged\n",
       2},
      {"refused files get no heading",
       {"missing.riff", "ok.riff"},
       Input::kNone,
       "",
       "==> ok.riff <==\n" + kOkText,
       "tavrel-dump: missing.riff: Error opening file: No such file or directory\n",
       2},
      {"a directory",
       {"."},
       Input::kNone,
       "",
       "",
       "tavrel-dump: .: Error opening file: Is a directory\n",
       2},
      {"standard input from a file", {"-"}, Input::kFile, okBytes, kOkText, "", 0},
      {"standard input from a pipe", {"--json", "-"}, Input::kPipe, okBytes, OkJson("-"), "", 0},
      {"standard input with a file",
       {"ok.riff", "-"},
       Input::kPipe,
       okBytes,
       "==> ok.riff <==\n" + kOkText + "\n==> - <==\n" + kOkText,
       "",
       0},
      {"empty standard input",
       {"--json", "-"},
       Input::kPipe,
       "",
       Refused("-", "File too short"),
       "tavrel-dump: -: File too short\n",
       2},
      {"double dash, then a file named like an option",
       {"--", "--json"},
       Input::kNone,
       "",
       kOkText,
       "",
       0},
      {"double dash, then standard input",
       {"--json", "--", "-"},
       Input::kFile,
       okBytes,
       OkJson("-"),
       "",
       0},
      {"unknown option",
       {"--jsn", "ok.riff"},
       Input::kNone,
       "",
       "",
       "tavrel-dump: unknown option '--jsn'\n" + kHint,
       2},
      {"unknown short option",
       {"-j"},
       Input::kNone,
       "",
       "",
       "tavrel-dump: unknown option '-j'\n" + kHint,
       2},
      {"value for a flag",
       {"--json=yes", "ok.riff"},
       Input::kNone,
       "",
       "",
       "tavrel-dump: option '--json' takes no value\n" + kHint,
       2},
      {"no file", {}, Input::kNone, "", "", "tavrel-dump: no file given\n" + kHint, 2},
      {"help", {"--help"}, Input::kNone, "", std::string(dump::kHelpText), "", 0},
      {"help after a file",
       {"ok.riff", "--help"},
       Input::kNone,
       "",
       std::string(dump::kHelpText),
       "",
       0},
      {"version",
       {"--version"},
       Input::kNone,
       "",
       "tavrel-dump " + std::string(kTavrelVersion) + "\n",
       "",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = RunDump(c.args, In(c.input, c.inputBytes));
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// The macro is joined to the literals at compile time; the version case in CommandLines uses
// kTavrelVersion, so the two must spell the same version.
TEST_F(DumpCli, VersionIsTheProjects) {
  EXPECT_EQ(RunDump({"--version"}, In()).out, "tavrel-dump " TAVREL_PROJECT_VERSION "\n");
}

// Each key must appear somewhere in the help text, and a missing key is named in the failure.
TEST_F(DumpCli, HelpGivesTheSchemaAndTheExitStatuses) {
  const std::string help = RunDump({"--help"}, In()).out;
  for (const char* key :
       {"Usage: tavrel-dump [--json | --json-nodes] [--] FILE...", "--data OFFSET FILE",
        "\"schema\":2", "\"parent\"", "\"group\"", "\"enum\"", "\\udcNN", "\"status\"", "listType",
        "sizeField", "dataOffset", "listOffset", "subchunks", "Exit status", "Example"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

// A de_DE.UTF-8 locale built for the test, so that no system locale is needed.
class DumpCliLocale : public DumpCli {
 protected:
  // The locale is built once for the suite, with localedef writing into a fresh folder and its
  // output thrown away. built_ records whether this worked, so the test fails with a reason
  // instead of running without the locale.
  static void SetUpTestSuite() {
    localeDir_ = new TempDir;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + localeDir_->dir() + "de_DE.UTF-8' >/dev/null 2>&1";
    built_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    delete localeDir_;
    localeDir_ = nullptr;
  }
  // LOCPATH points at the built locale and LC_ALL selects it.
  RunOptions German() const {
    RunOptions o = In();
    o.env = {{"LOCPATH", localeDir_->dir()}, {"LC_ALL", "de_DE.UTF-8"}};
    return o;
  }
  static inline TempDir* localeDir_ = nullptr;
  static inline bool built_ = false;
};

TEST_F(DumpCliLocale, TextFollowsTheLocaleAndJsonDoesNot) {
  ASSERT_TRUE(built_) << "localedef could not build de_DE.UTF-8 (package locales)";
  // The text format prints f32 values with seven decimals and f64 values with fifteen, here with a
  // comma.
  const Result text = RunDump({"floats.riff"}, German());
  EXPECT_NE(text.out.find("    Gain = 1,5000000\n    Level = 0,250000000000000\n"),
            std::string::npos)
      << text.out;
  const Result json = RunDump({"--json", "floats.riff"}, German());
  EXPECT_NE(json.out.find("[{\"name\":\"Gain\",\"type\":\"f32\",\"value\":1.5,\"text\":"
                          "\"1.5000000\"},{\"name\":\"Level\",\"type\":\"f64\",\"value\":0.25,"
                          "\"text\":\"0.250000000000000\"}]"),
            std::string::npos)
      << json.out;
  // And without the locale, text has the point too.
  EXPECT_NE(RunDump({"floats.riff"}, In()).out.find("Gain = 1.5000000\n"), std::string::npos);
}

// Many chunks, so that the dump outlasts what a pipe holds.
Bytes ManyChunks() {
  // The list type comes first, then 20000 empty "abcd" chunks of 8 bytes each, and every chunk is
  // one line of the dump.
  Bytes data = Raw("TEST");
  for (int i = 0; i < 20000; ++i) {
    const Bytes c = Chunk("abcd", {});
    data.insert(data.end(), c.begin(), c.end());
  }
  return Chunk("RIFF", data, -1, false);
}

// The first run must end with status 128 plus SIGPIPE's number, as a process killed by that signal
// does. The second must end with status 2, and neither may write to standard error.
TEST_F(DumpCli, ClosedPipeEndsTheRunSilently) {
  dir_.Write("many.riff", ManyChunks());
  const Result bySignal = RunIntoClosedPipe(dir_.dir(), false);
  EXPECT_EQ(bySignal.status, 128 + SIGPIPE);
  EXPECT_EQ(bySignal.err, "");
  const Result ignored = RunIntoClosedPipe(dir_.dir(), true);
  EXPECT_EQ(ignored.status, 2);
  EXPECT_EQ(ignored.err, "");
}

}  // namespace
