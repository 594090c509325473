// tavrel-dump as scripts use it: typed field values, node lines, file names of any bytes,
// escaped texts, streams of every kind and the data of one chunk, each run as a process
// with its standard output, standard error and exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "dump/run_dump.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;
using namespace dump_testing;

// An extended description with a field of every type, a counted group and a group whose
// last entry is cut off.
const std::string kTyped =
    "Typed form\n#extended\nenum Kind\n1: One\nend\n"
    "info\tInfo\nu16 Kind: Kind\ns8: Offset\nx16: Flags\nb8: On\nf32: Gain\nf64: Level\n"
    "fourcc: Code\nguid: Id\ntext 4: Short\nu24+1: Width\nbits 8\n\tu3: Low\n\tb1: Flag\n"
    "\tskip 4\nend\ntext: Rest\n"
    "grp \tGroup\nu32: Count\nrepeat Entry\ncount Count\n\tu16: A\n\ts16: B\nend\n"
    "part\tPart\nrepeat Item\n\tu16: C\n\tu16: D\nend\n";

Bytes Guid() {
  Bytes b;
  for (uint8_t i = 0; i < 16; ++i) b.push_back(i);
  return b;
}

const std::string kLong(300, 'x');
const Bytes kTypedFile = List(
    "RIFF", "TYPE",
    {Chunk("info", Cat({Le16(1), Bytes{0xFE}, Le16(0xBEEF), Bytes{1}, Le32(0x3FC00000), Le32(0),
                        Le32(0x7FF80000), Raw("abcd"), Guid(), Raw(std::string_view("hi\0\0", 4)),
                        Bytes{0xFF, 0, 0}, Bytes{0x0D}, Raw(kLong)})),
     Chunk("grp ", Cat({Le32(2), Le16(1), Le16(0xFFFF), Le16(2), Le16(0xFFFE), Le16(3), Le16(3)})),
     Chunk("part", Cat({Le16(7), Le16(8), Le16(9)}))});

const std::string kTypedLines =
    "{\"schema\":2,\"file\":\"typed.riff\",\"index\":0,\"depth\":0,\"parent\":null,"
    "\"text\":\"RIFF(TYPE)\",\"id\":\"RIFF\",\"listType\":\"TYPE\",\"offset\":0,"
    "\"listOffset\":null,\"size\":392,\"subchunks\":3,\"sizeField\":396,\"dataOffset\":12,"
    "\"title\":\"Typed form\",\"fields\":[]}\n"
    "{\"schema\":2,\"file\":\"typed.riff\",\"index\":1,\"depth\":1,\"parent\":0,\"text\":\"info\","
    "\"id\":\"info\",\"listType\":null,\"offset\":12,\"listOffset\":0,\"size\":346,"
    "\"subchunks\":null,\"sizeField\":346,\"dataOffset\":20,\"title\":\"Info\",\"fields\":["
    "{\"name\":\"Kind\",\"type\":\"u16\",\"value\":1,\"enum\":\"One\",\"text\":\"1 (One)\"},"
    "{\"name\":\"Offset\",\"type\":\"s8\",\"value\":-2,\"text\":\"-2\"},"
    "{\"name\":\"Flags\",\"type\":\"x16\",\"value\":48879,\"text\":\"BEEF\"},"
    "{\"name\":\"On\",\"type\":\"b8\",\"value\":true,\"text\":\"True\"},"
    "{\"name\":\"Gain\",\"type\":\"f32\",\"value\":1.5,\"text\":\"1.5000000\"},"
    "{\"name\":\"Level\",\"type\":\"f64\",\"value\":null,\"text\":\"NAN\"},"
    "{\"name\":\"Code\",\"type\":\"fourcc\",\"value\":\"abcd\",\"text\":\"abcd\"},"
    "{\"name\":\"Id\",\"type\":\"guid\",\"value\":\"03020100-0504-0706-0809-0A0B0C0D0E0F\","
    "\"text\":\"03020100-0504-0706-0809-0A0B0C0D0E0F\"},"
    "{\"name\":\"Short\",\"type\":\"text\",\"value\":\"hi\",\"text\":\"hi\"},"
    "{\"name\":\"Width\",\"type\":\"u24\",\"value\":256,\"text\":\"256\"},"
    "{\"name\":\"Low\",\"type\":\"u3\",\"value\":5,\"text\":\"5\"},"
    "{\"name\":\"Flag\",\"type\":\"b1\",\"value\":true,\"text\":\"True\"},"
    "{\"name\":\"Rest\",\"type\":\"text\",\"value\":\"" +
    kLong + "\",\"text\":\"" + kLong +
    "\"}]}\n"
    "{\"schema\":2,\"file\":\"typed.riff\",\"index\":2,\"depth\":1,\"parent\":0,\"text\":\"grp \","
    "\"id\":\"grp \",\"listType\":null,\"offset\":366,\"listOffset\":354,\"size\":16,"
    "\"subchunks\":null,\"sizeField\":16,\"dataOffset\":374,\"title\":\"Group\",\"fields\":["
    "{\"name\":\"Count\",\"type\":\"u32\",\"value\":2,\"text\":\"2\"},"
    "{\"name\":\"Entry 1: A\",\"group\":\"Entry\",\"index\":1,\"field\":\"A\",\"type\":\"u16\","
    "\"value\":1,\"text\":\"1\"},"
    "{\"name\":\"Entry 1: B\",\"group\":\"Entry\",\"index\":1,\"field\":\"B\",\"type\":\"s16\","
    "\"value\":-1,\"text\":\"-1\"},"
    "{\"name\":\"Entry 2: A\",\"group\":\"Entry\",\"index\":2,\"field\":\"A\",\"type\":\"u16\","
    "\"value\":2,\"text\":\"2\"},"
    "{\"name\":\"Entry 2: B\",\"group\":\"Entry\",\"index\":2,\"field\":\"B\",\"type\":\"s16\","
    "\"value\":-2,\"text\":\"-2\"}]}\n"
    "{\"schema\":2,\"file\":\"typed.riff\",\"index\":3,\"depth\":1,\"parent\":0,\"text\":\"part\","
    "\"id\":\"part\",\"listType\":null,\"offset\":390,\"listOffset\":378,\"size\":6,"
    "\"subchunks\":null,\"sizeField\":6,\"dataOffset\":398,\"title\":\"Part\",\"fields\":["
    "{\"name\":\"Item 1: C\",\"group\":\"Item\",\"index\":1,\"field\":\"C\",\"type\":\"u16\","
    "\"value\":7,\"text\":\"7\"},"
    "{\"name\":\"Item 1: D\",\"group\":\"Item\",\"index\":1,\"field\":\"D\",\"type\":\"u16\","
    "\"value\":8,\"text\":\"8\"},"
    "{\"name\":\"Item 2\",\"group\":\"Item\",\"index\":2,\"type\":null,\"value\":null,"
    "\"text\":\"(incomplete: 2 of 4 bytes)\"}]}\n";

// A classic description of one u32.
const std::string kClassic = "Test form\nval \tValue\nu32\tNumber\n";
const Bytes kOk = List("RIFF", "TEST", {Chunk("val ", Le32(7))});
const std::string kOkText =
    "RIFF(TEST)  File Offset: 0  List Offset: n/a  Chunk Size: 12  Subchunks: 1  (Test form)\n"
    "  val   File Offset: 12  List Offset: 0  Chunk Size: 4  Subchunks: n/a  (Value)\n"
    "    Number = 7\n";
std::string OkLines(const std::string& jsonName) {
  return "{\"schema\":2,\"file\":" + jsonName +
         ",\"index\":0,\"depth\":0,\"parent\":null,\"text\":\"RIFF(TEST)\",\"id\":\"RIFF\","
         "\"listType\":\"TEST\",\"offset\":0,\"listOffset\":null,\"size\":12,\"subchunks\":1,"
         "\"sizeField\":16,\"dataOffset\":12,\"title\":\"Test form\",\"fields\":[]}\n"
         "{\"schema\":2,\"file\":" +
         jsonName +
         ",\"index\":1,\"depth\":1,\"parent\":0,\"text\":\"val \",\"id\":\"val \","
         "\"listType\":null,\"offset\":12,\"listOffset\":0,\"size\":4,\"subchunks\":null,"
         "\"sizeField\":4,\"dataOffset\":20,\"title\":\"Value\",\"fields\":[{\"name\":\"Number\","
         "\"type\":\"u32\",\"value\":7,\"text\":\"7\"}]}\n";
}
std::string OkRecord(const std::string& jsonName) {
  return "{\"schema\":2,\"file\":" + jsonName +
         ",\"status\":\"ok\",\"error\":null,\"size\":24,\"nodes\":[{\"depth\":0,\"parent\":null,"
         "\"text\":\"RIFF(TEST)\",\"id\":\"RIFF\",\"listType\":\"TEST\",\"offset\":0,"
         "\"listOffset\":null,\"size\":12,\"subchunks\":1,\"sizeField\":16,\"dataOffset\":12,"
         "\"title\":\"Test form\",\"fields\":[]},{\"depth\":1,\"parent\":0,\"text\":\"val \","
         "\"id\":\"val \",\"listType\":null,\"offset\":12,\"listOffset\":0,\"size\":4,"
         "\"subchunks\":null,\"sizeField\":4,\"dataOffset\":20,\"title\":\"Value\",\"fields\":["
         "{\"name\":\"Number\",\"type\":\"u32\",\"value\":7,\"text\":\"7\"}]}],"
         "\"problems\":[]}\n";
}

// Nested lists, for parents past the first level, and a chunk cut off by the file's end.
const Bytes kNested =
    List("RIFF", "TEST",
         {List("LIST", "outr", {Chunk("abcd", Raw("0123456789"))}), Chunk("efgh", Raw("xyz"))});
const Bytes kCut = Cat({List("RIFF", "TEST", {}, 4 + 8 + 100), Raw("cut "), Le32(100), Raw("ab")});

class DumpScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("type.rld", kTyped);
    dir_.Write("typed.riff", kTypedFile);
    dir_.Write("test.rld", kClassic);
    dir_.Write("ok.riff", kOk);
    dir_.Write("nested.riff", kNested);
    dir_.Write("cut.riff", kCut);
  }
  RunOptions In(Input input = Input::kNone, const std::string& bytes = {}) const {
    RunOptions o;
    o.dir = dir_.dir();
    o.input = input;
    o.inputBytes = bytes;
    return o;
  }
  void Expect(const std::vector<std::string>& args, const RunOptions& o, const std::string& out,
              const std::string& err, int status) const {
    const Result r = RunDump(args, o);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.status, status);
  }
  TempDir dir_;
};

TEST_F(DumpScripts, TypedFieldsGroupsAndWholeTexts) {
  Expect({"--json-nodes", "typed.riff"}, In(), kTypedLines, "", 0);
}

TEST_F(DumpScripts, ParentsAndNodeLines) {
  const Result r = RunDump({"--json-nodes", "nested.riff", "missing.riff", "ok.riff"}, In());
  // The leaf inside the LIST names the LIST (index 1) as its parent.
  EXPECT_NE(r.out.find("\"index\":2,\"depth\":2,\"parent\":1,\"text\":\"abcd\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"index\":3,\"depth\":1,\"parent\":0,\"text\":\"efgh\""), std::string::npos)
      << r.out;
  // A refused file writes no line; the next file's lines follow.
  EXPECT_EQ(r.out.substr(r.out.find("{\"schema\":2,\"file\":\"ok.riff\"")), OkLines("\"ok.riff\""));
  EXPECT_EQ(r.err, "tavrel-dump: missing.riff: Error opening file: No such file or directory\n");
  EXPECT_EQ(r.status, 2);
}

// Node lines have no record for the file's faults: they go to standard error, each with
// its offset, before the file is called damaged.
TEST_F(DumpScripts, NodeLinesSayProblemsOnStandardError) {
  const Result r = RunDump({"--json-nodes", "cut.riff"}, In());
  EXPECT_NE(r.out.find("\"text\":\"cut \""), std::string::npos) << r.out;
  EXPECT_EQ(r.err,
            "tavrel-dump: cut.riff: problem at offset 0 (error): the chunk \"RIFF\" at offset 0 "
            "runs past "
            "the end of the file: 112 bytes, 14 in the file\n"
            "tavrel-dump: cut.riff: problem at offset 12 (error): the chunk \"cut \" at offset 12 "
            "runs past "
            "the end of the file: 100 bytes, 2 in the file\n"
            "tavrel-dump: cut.riff: The chunk structure is damaged\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(DumpScripts, NamesOfAnyBytesStayApart) {
  // Two names that read the same once the Latin-1 byte is taken as a character.
  dir_.Write("caf\xE9.riff", kOk);
  dir_.Write("caf\xC3\xA9.riff", kOk);
  Expect({"--json", "caf\xE9.riff", "caf\xC3\xA9.riff"}, In(),
         OkRecord("\"caf\\udce9.riff\",\"fileHex\":\"636166e92e72696666\"") +
             OkRecord("\"caf\xC3\xA9.riff\""),
         "", 0);
  Expect({"caf\xE9.riff", "caf\xC3\xA9.riff"}, In(),
         "==> caf\\xE9.riff <==\n" + kOkText + "\n==> caf\xC3\xA9.riff <==\n" + kOkText, "", 0);
  Expect(
      {"--json", "b\xFF\\\xE2\x80\xAE.riff"}, In(),
      "{\"schema\":2,\"file\":\"b\\udcff\\\\\\u202e.riff\",\"fileHex\":\"62ff5ce280ae2e72696666\","
      "\"status\":\"refused\",\"error\":"
      "\"Error opening file: No such file or directory\",\"size\":null,\"nodes\":[],"
      "\"problems\":[]}\n",
      "tavrel-dump: b\\xFF\\\\\\u202E.riff: Error opening file: No such file or directory\n", 2);
}

TEST_F(DumpScripts, TextsThatWouldTurnTheLineAround) {
  // A field value with a right-to-left override and a line separator; a chunk id with
  // a pop directional isolate.
  dir_.Write("bidi.riff", List("RIFF", "TYPE",
                               {Chunk("info", Cat({Bytes(46, 0), Raw("a\xE2\x80\xAE"
                                                                     "b\xE2\x80\xA8"
                                                                     "c")})),
                                Chunk("\xE2\x81\xA9x", {})}));
  const Result text = RunDump({"bidi.riff"}, In());
  EXPECT_NE(text.out.find("    Rest = a\\u202Eb\\u2028c\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\n  \\u2069x  File Offset: "), std::string::npos) << text.out;
  const Result json = RunDump({"--json", "bidi.riff"}, In());
  EXPECT_NE(json.out.find("\"value\":\"a\\u202eb\\u2028c\",\"text\":\"a\\u202eb\\u2028c\""),
            std::string::npos)
      << json.out;
  EXPECT_EQ(json.out.find("\xE2\x80"), std::string::npos);
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1);
}

TEST_F(DumpScripts, CheckDescriptionEscapesWhatItShows) {
  dir_.Write("hostile.rld",
             "Form \x1B]0;owned\x07 \xE2\x80\xAE\nfmt \tF\xC2\x9B"
             "2J\nu16\tT\xE9t\xC3\xA9\n");
  Expect({"--check-description", "hostile.rld"}, In(),
         "line 1: list name \"Form \\x1B]0;owned\\x07 \\u202E\"\n"
         "line 2: chunk \"fmt \": \"F\\u009B2J\"\n"
         "line 3:   field u16, 2 bytes: \"T\\xE9t\xC3\xA9\"\n"
         "description: 1 chunk, 1 field, 0 lines skipped\n",
         "", 0);
}

// A description too large for the program to read is reported as such, without reading
// more of it than the program would: a device that never ends is given up on too.
TEST_F(DumpScripts, CheckDescriptionStopsWhereTheProgramWould) {
  ASSERT_EQ(truncate(dir_.Write("big.rld", "").c_str(), 33554432), 0);
  const std::string why =
      " was not read: a description file may have at most 33554431 bytes (its text is kept "
      "twice)\n";
  Expect({"--check-description", "big.rld"}, In(),
         "description too large: big.rld (33554432 bytes)" + why, "", 1);
#if !defined(__SANITIZE_ADDRESS__)
  // A read without end fails at the memory limit instead of ending the test machine's run.
  RunOptions limited = In();
  limited.wrapper = {"/bin/sh", "-c", "ulimit -v 1000000; exec \"$0\" \"$@\""};
  Expect({"--check-description", "/dev/zero"}, limited,
         "description too large: /dev/zero (more than 33554431 bytes)" + why, "", 1);
#endif
}

// A FIFO written by a thread of the test once tavrel-dump opens it.
TEST_F(DumpScripts, PipesAndFifosAreReadAsStreams) {
  const std::string fifo = dir_.dir() + "ok.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    const std::string bytes(kOk.begin(), kOk.end());
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
  });
  Expect({"ok.fifo"}, In(), kOkText, "", 0);
  writer.join();
  const std::string okBytes(kOk.begin(), kOk.end());
  // Its descriptions are looked for beside it, in /dev: none there.
  Expect({"/dev/stdin"}, In(Input::kPipe, okBytes),
         "RIFF(TEST)  File Offset: 0  List Offset: n/a  Chunk Size: 12  Subchunks: 1  (unknown)\n"
         "  val   File Offset: 12  List Offset: 0  Chunk Size: 4  Subchunks: n/a\n",
         "", 0);
  Expect({"/dev/stdin"}, In(Input::kPipe, "yes\nyes\nyes\nyes\n"), "",
         "tavrel-dump: /dev/stdin: Not a RIFF file\n", 2);
}

// `yes | tavrel-dump -` ends at once: the stream is refused by its first bytes, with more
// still to come.
TEST_F(DumpScripts, AStreamThatIsNoRiffIsRefusedAtOnce) {
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  RunOptions o = In();
  o.input = Input::kNone;
  const std::string errPath = dir_.dir() + "refused.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  char arg0[] = "tavrel-dump", arg1[] = "-";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, TAVREL_DUMP_PATH, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  ASSERT_EQ(write(in[1], "y\ny\ny\ny\ny\ny\ny\n", 14), 14);  // and the write end stays open
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  close(in[1]);
  EXPECT_EQ(WEXITSTATUS(wstatus), 2);
  EXPECT_EQ(ReadAll(errPath), "tavrel-dump: -: Not a RIFF file\n");
}

TEST_F(DumpScripts, AFailedCopyOfAStreamSaysWhy) {
  // Files may grow to 512 bytes: the copy of a larger stream fails with the system's
  // reason. (SIGXFSZ is ignored, so that the write fails instead of ending the process.)
  RunOptions o = In(Input::kPipe, std::string(kCut.begin(), kCut.end()) + std::string(4096, 'z'));
  o.wrapper = {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\""};
  Expect({"--json", "-"}, o,
         "{\"schema\":2,\"file\":\"-\",\"status\":\"refused\",\"error\":\"Error opening file: "
         "File too large\",\"size\":null,\"nodes\":[],\"problems\":[]}\n",
         "tavrel-dump: -: Error opening file: File too large\n", 2);
}

TEST_F(DumpScripts, ATemporaryFolderThatIsNotThereIsNamed) {
  RunOptions o = In(Input::kPipe, std::string(kOk.begin(), kOk.end()));
  o.env["TMPDIR"] = "/nonexistent";
  Expect({"-"}, o, "",
         "tavrel-dump: -: Error opening file: cannot copy it into the temporary folder "
         "/nonexistent: No such file or directory\n",
         2);
}

struct DataCase {
  const char* name;
  std::vector<std::string> args;
  std::string out, err;
  int status;
};

TEST_F(DumpScripts, DataOfOneChunk) {
  const DataCase cases[] = {
      {"a leaf", {"--data", "24", "nested.riff"}, "0123456789", "", 0},
      {"in hexadecimal, odd size without its pad byte",
       {"--data=0x2A", "nested.riff"},
       "xyz",
       "",
       0},
      {"a list: its children, after its type, from its dataOffset",
       {"--data", "12", "nested.riff"},
       std::string("abcd\x0A\0\0\0"
                   "0123456789",
                   18),
       "",
       0},
      {"no header there",
       {"--data", "13", "nested.riff"},
       "",
       "tavrel-dump: nested.riff: no chunk header at offset 13\n",
       2},
      {"past the end",
       {"--data", "1000", "nested.riff"},
       "",
       "tavrel-dump: nested.riff: no chunk header at offset 1000\n",
       2},
      {"cut off by the file's end",
       {"--data", "12", "cut.riff"},
       "ab",
       "tavrel-dump: cut.riff: the file ends at offset 22, before the chunk's data ends at 120\n",
       1},
      {"a refused file",
       {"--data", "0", "missing.riff"},
       "",
       "tavrel-dump: missing.riff: Error opening file: No such file or directory\n",
       2},
      {"not a number",
       {"--data", "12k", "nested.riff"},
       "",
       "tavrel-dump: invalid offset '12k'\nTry 'tavrel-dump --help' for more information.\n",
       2},
      {"two files",
       {"--data", "12", "nested.riff", "ok.riff"},
       "",
       "tavrel-dump: --data takes one file\nTry 'tavrel-dump --help' for more information.\n",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Expect(c.args, In(), c.out, c.err, c.status);
  }
}

// Bytes that form no chunk are their own data; a chunk whose size field stands for a ds64
// size is written by that size.
TEST_F(DumpScripts, DataPastTheChunksAndByDs64Sizes) {
  dir_.Write("tail.riff", Cat({kOk, Raw("xyzw\x01")}));
  Expect({"--data", std::to_string(kOk.size()), "tail.riff"}, In(), "xyzw\x01", "", 0);

  auto le64 = [](uint64_t v) { return Cat({Le32(uint32_t(v)), Le32(uint32_t(v >> 32))}); };
  dir_.Write("wide.rf64", Cat({Raw("RF64"), Le32(0xFFFFFFFF), Raw("WAVE"),
                               Chunk("ds64", Cat({le64(48 + 10), le64(10), le64(0), Le32(0)})),
                               Chunk("data", Raw("0123456789"), 0xFFFFFFFF)}));
  Expect({"--data", "48", "wide.rf64"}, In(), "0123456789", "", 0);

  // Cut inside the data chunk's header: the "Error" node shows the RF64 chunk by its
  // ds64 size, as its own node does, not by its size field of 0xFFFFFFFF.
  dir_.Write("cut.rf64",
             Cat({Raw("RF64"), Le32(0xFFFFFFFF), Raw("WAVE"),
                  Chunk("ds64", Cat({le64(5ull << 30), le64(10), le64(0), Le32(0)})), Raw("da")}));
  const Result cut = RunDump({"cut.rf64"}, In());
  EXPECT_NE(cut.out.find("RF64(WAVE)  File Offset: 0  List Offset: n/a  Chunk Size: 5368709116 "),
            std::string::npos)
      << cut.out;
  EXPECT_NE(cut.out.find("Error  File Offset: 0  List Offset: n/a  Chunk Size: 5368709116  "),
            std::string::npos)
      << cut.out;
}

// Lines the dump makes fast from a kind met before: a data chunk under LIST INFO is not
// the RIFF MIDI form's data, whose description is scoped to that form; equal chunks held
// in an animation frame's data count their list offsets from that data.
TEST_F(DumpScripts, KindsKeepTheirListScopeAndHeldOffsets) {
  const Bytes mthd = Cat({Raw("MThd"), Bytes{0, 0, 0, 6, 0, 0, 0, 1, 0, 96}});
  dir_.Write("scope.rmi", List("RIFF", "RMID",
                               {Chunk("data", mthd), List("LIST", "INFO", {Chunk("data", mthd)})}));
  const Result scoped = RunDump({"scope.rmi"}, In());
  EXPECT_NE(scoped.out.find("  data  File Offset: 12  List Offset: 0  Chunk Size: 14  Subchunks: "
                            "n/a  (Standard MIDI file)\n    Header chunk = MThd\n"),
            std::string::npos)
      << scoped.out;
  EXPECT_TRUE(scoped.out.ends_with(
      "    data  File Offset: 46  List Offset: 0  Chunk Size: 14  Subchunks: n/a\n"))
      << scoped.out;

  dir_.Write("held.webp", List("RIFF", "WEBP",
                               {Chunk("ANMF", Cat({Bytes(16, 0), Chunk("abcd", Bytes(4, 1)),
                                                   Chunk("abcd", Bytes(4, 2))}))}));
  const Result held = RunDump({"held.webp"}, In());
  EXPECT_TRUE(held.out.ends_with(
      "    abcd  File Offset: 36  List Offset: 16  Chunk Size: 4  Subchunks: n/a\n"
      "    abcd  File Offset: 48  List Offset: 28  Chunk Size: 4  Subchunks: n/a\n"))
      << held.out;
}

// What the command line quotes of its arguments is escaped as file names are; options that
// cannot be used together are refused; a failed write says so with a status of its own.
TEST_F(DumpScripts, UsageErrorsAndWriteErrors) {
  const std::string hint = "Try 'tavrel-dump --help' for more information.\n";
  const DataCase cases[] = {
      {"an unknown option with a terminal's controls",
       {"-\x1B]8;;http:evil\a\x1B[2J.wav"},
       "",
       "tavrel-dump: unknown option '-\\x1B]8;;http:evil\\x07\\x1B[2J.wav'\n" + hint,
       2},
      {"an offset with them",
       {"--data", "1\x1B[2J", "ok.riff"},
       "",
       "tavrel-dump: invalid offset '1\\x1B[2J'\n" + hint,
       2},
      {"both JSON forms",
       {"--json", "--json-nodes", "ok.riff"},
       "",
       "tavrel-dump: --json and --json-nodes are two forms: choose one\n" + hint,
       2},
      {"data as JSON",
       {"--data", "12", "--json", "ok.riff"},
       "",
       "tavrel-dump: --data writes bytes, not JSON: use it without --json or --json-nodes\n" + hint,
       2},
      {"two descriptions",
       {"--check-description", "test.rld", "ok.riff"},
       "",
       "tavrel-dump: --check-description takes one description and no other option or file\n" +
           hint,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Expect(c.args, In(), c.out, c.err, c.status);
  }
  RunOptions full = In();
  full.wrapper = {"/bin/sh", "-c", "exec \"$0\" \"$@\" > /dev/full"};
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"--version"},
                                               {"--check-description", "test.rld"},
                                               {"ok.riff"},
                                               {"--data", "12", "ok.riff"}}) {
    SCOPED_TRACE(args.front());
    Expect(args, full, "", "tavrel-dump: write error: No space left on device\n", 3);
  }
}

}  // namespace
