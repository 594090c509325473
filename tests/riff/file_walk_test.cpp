// Walking a whole file: what follows the first RIFF chunk, RF64 sizes, chunks cut short,
// a missing pad byte, and the faults kept with their offsets.
#include <gtest/gtest.h>

#include <new>

#include "riff/fourcc.h"
#include "riff/walk.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

// The tree as lines "text@offset size", two spaces per level, "+" on nodes after the first
// RIFF and "<N" on chunks of which the file holds only N bytes; then the problems as
// "!offset text".
std::string Describe(const riff::ChunkTree& tree) {
  std::string out;
  std::vector<std::pair<int32_t, int>> stack;
  for (uint32_t r = tree.ChildCount(riff::kNoParent); r-- > 0;)
    stack.push_back({tree.Child(riff::kNoParent, r), 0});
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    out += std::string(size_t(depth) * 2, ' ') + (tree.IsAfterRiff(node) ? "+" : "") +
           tree.Text(node) + "@" + std::to_string(tree.node(node).offset);
    if (!tree.IsError(node)) out += " " + std::to_string(tree.DataSize(node));
    if (const auto held = tree.DataInFile(node)) out += " <" + std::to_string(*held);
    out += "\n";
    for (uint32_t r = tree.ChildCount(node); r-- > 0;)
      stack.push_back({tree.Child(node, r), depth + 1});
  }
  for (const riff::Problem& p : tree.problems())
    out += "!" + std::to_string(p.offset) + " " + p.text + "\n";
  return out;
}

std::string WalkWhole(const Bytes& file) {
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::WalkFile(source, file.size(), tree);
  return Describe(tree);
}

Bytes Cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

Bytes Le64(uint64_t v) {
  return Cat({Le32(uint32_t(v)), Le32(uint32_t(v >> 32))});
}

// An RF64 (or BW64) WAVE whose data claims `dataSize` bytes through ds64 and holds 4.
Bytes Rf64(std::string_view id, uint64_t dataSize, bool table = false) {
  const Bytes ds64 =
      Cat({Le64(dataSize + 48 + (table ? 10 : 0)), Le64(dataSize), Le64(dataSize / 2),
           Le32(table ? 1 : 0), table ? Cat({Raw("big "), Le64(70000)}) : Bytes{}});
  return Cat({Raw(id), Le32(0xFFFFFFFF), Raw("WAVE"), Chunk("ds64", ds64),
              Chunk("data", Bytes(4, 7), 0xFFFFFFFF),
              table ? Chunk("big ", Bytes(2, 1), 0xFFFFFFFF) : Bytes{}});
}

const Bytes kWave = List("RIFF", "WAVE", {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(6, 2))});

struct Case {
  const char* name;
  Bytes file;
  const char* described;
};

TEST(FileWalk, Table) {
  const Case cases[] = {
      {"whole file: tree as always, no problem", kWave,
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n"},
      {"last chunk cut short: marked, no Error", Cut(kWave, 46),
       "RIFF(WAVE)@0 42 <38\n  fmt @12 16\n  data@36 6 <2\n"
       "!0 the chunk \"RIFF\" at offset 0 runs past the end of the file: 42 bytes, 38 in the file\n"
       "!36 the chunk \"data\" at offset 36 runs past the end of the file: 6 bytes, 2 in the "
       "file\n"},
      {"cut inside a header: Error where the walk stopped", Cut(kWave, 30),
       "RIFF(WAVE)@0 42 <22\n  fmt @12 16 <10\nError@0\n"
       "!0 the chunk \"RIFF\" at offset 0 runs past the end of the file: 42 bytes, 22 in the file\n"
       "!12 the chunk \"fmt \" at offset 12 runs past the end of the file: 16 bytes, 10 in the "
       "file\n"
       "!36 the chunk header at offset 36 is cut off by the end of the file\n"},
      {"a chunk after the RIFF chunk", Cat({kWave, Chunk("id3 ", Raw("ID3"))}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+id3 @50 3\n"},
      {"a second RIFF with its lists",
       Cat({kWave, List("RIFF", "AVIX", {List("LIST", "movi", {Chunk("00dc", Bytes(2))})})}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+RIFF(AVIX)@50 26\n  +LIST(movi)@62 14\n    "
       "+00dc@74 2\n"},
      {"zeros after the RIFF chunk", Cat({kWave, Bytes(10, 0)}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+trailing data (zeros)@50 10\n"},
      {"bytes that form no chunk", Cat({kWave, Chunk("JUNK", Bytes(2)), Bytes{1, 2, 3}}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+JUNK@50 2\n+trailing data@60 3\n"},
      {"RF64: ds64 sizes stand for 0xFFFFFFFF", Rf64("RF64", 4),
       "RF64(WAVE)@0 52\n  ds64@12 28\n  data@48 4\n"},
      {"BW64 of 5 GiB: 64-bit sizes, cut short", Rf64("BW64", 5ull << 30),
       "BW64(WAVE)@0 5368709168 <52\n  ds64@12 28\n  data@48 5368709120 <4\n"
       "!0 the chunk \"BW64\" at offset 0 runs past the end of the file: 5368709168 bytes, 52 in "
       "the file\n"
       "!48 the chunk \"data\" at offset 48 runs past the end of the file: 5368709120 bytes, 4 in "
       "the file\n"},
      {"RF64 without ds64", Cat({Raw("RF64"), Le32(16), Raw("WAVE"), Chunk("fmt ", Bytes(4))}),
       "RF64(WAVE)@0 16\n  fmt @12 4\n"
       "!12 the \"RF64\" file has no ds64 chunk at offset 12 to give its sizes\n"},
      {"odd list without pad byte, then a list (odd RIFF size: Error as always)",
       List("RIFF", "sfbk",
            {List("LIST", "sdta", {Chunk("smpl", Bytes(3), -1, false)}),
             List("LIST", "pdta", {Chunk("phdr", Bytes(2))})}),
       "RIFF(sfbk)@0 49\n  LIST(sdta)@12 15\n    smpl@24 3\n  LIST(pdta)@35 14\n    phdr@47 "
       "2\nError@0\n"
       "!12 the chunk \"LIST\" at offset 12 has an odd size but no pad byte after it\n"
       "!0 the chunk \"RIFF\" at offset 0 runs 1 byte past the end of the size in the file "
       "header\n"},
      {"odd subchunks without pad bytes, the last at the list's end",
       List("RIFF", "WAVE",
            {List("LIST", "INFO",
                  {Chunk("IART", Raw("a"), -1, false), Chunk("INAM", Raw("b"), -1, false)})}),
       "RIFF(WAVE)@0 34\n  LIST(INFO)@12 22\n    IART@24 1\n    INAM@33 1\n"
       "!24 the chunk \"IART\" at offset 24 has an odd size but no pad byte after it\n"
       "!33 the chunk \"INAM\" at offset 33 has an odd size but no pad byte after it\n"},
      {"odd chunk with its zero pad byte: the plain rule",
       List("RIFF", "WAVE", {Chunk("IART", Raw("a")), Chunk("\x01\x02\x03\x04", Bytes(2))}),
       "RIFF(WAVE)@0 24\n  IART@12 1\n  \x01\x02\x03\x04@22 2\n"},
      {"a chunk past its list keeps Error and says where",
       List("RIFF", "WAVE",
            {List("LIST", "INFO", {Chunk("INAM", Bytes(8), 12)}), Chunk("data", Bytes(2))}),
       "RIFF(WAVE)@0 42\n  LIST(INFO)@12 20\n    INAM@24 12\nError@0\n"
       "!24 the chunk \"INAM\" at offset 24 runs 4 bytes past the end of the list at offset 12\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WalkWhole(c.file), c.described);
  }
}

// A sink that runs out of memory at its `limit`th chunk, as the node store does when the
// system has no more to give.
class ScarceSink final : public riff::ChunkSink {
 public:
  ScarceSink(riff::ChunkTree& tree, int limit) : inner_(tree), limit_(limit) {}
  int32_t Found(const riff::FoundChunk& chunk, int32_t parent) override {
    if (limit_-- == 0) throw std::bad_alloc();
    return inner_.Found(chunk, parent);
  }
  void Closed(int32_t list) override { inner_.Closed(list); }
  void Fault(riff::Problem problem) override { inner_.Fault(std::move(problem)); }

 private:
  riff::TreeSink inner_;
  int limit_;
};

TEST(FileWalk, RunningOutOfMemoryKeepsTheTreeSoFar) {
  const Bytes zeros = Cat({Raw("RIFF"), Le32(4 + 8 * 100), Raw("WAVE"), Bytes(8 * 100, 0)});
  riff::MemorySource source(zeros);
  riff::ChunkTree tree;
  ScarceSink sink(tree, 3);
  const riff::WalkResult walked = riff::WalkChunks(source, 0, int64_t(zeros.size()), sink, {});
  if (walked.outOfMemory) tree.AppendError();
  EXPECT_TRUE(walked.outOfMemory);
  EXPECT_EQ(Describe(tree),
            "RIFF(WAVE)@0 804\n  @12 0\n  @20 0\nError@0\n"
            "!28 the walk stopped at offset 28: not enough memory\n");
}

// A file of 30 empty chunks in a list, then 10 more after the RIFF chunk.
Bytes ManyChunks() {
  Bytes kids = Raw("many");
  for (int i = 0; i < 30; ++i) kids = Cat({kids, Chunk("JUNK", {})});
  Bytes after;
  for (int i = 0; i < 10; ++i) after = Cat({after, Chunk("junk", {})});
  return Cat({List("RIFF", "WAVE", {Chunk("LIST", kids)}), after});
}

// The walk asks its progress every few chunks, with the offset it has reached, and stops
// where the answer is no: in the list, after the RIFF chunk, or never.
TEST(FileWalk, ProgressIsAskedAndCanStopTheWalk) {
  const struct {
    uint32_t every;
    int answersYes;  // answers before the first no; -1: never no
    std::vector<uint64_t> asked;
    bool stopped;
  } cases[] = {
      {10, -1, {80, 160, 240, 320}, false},
      {10, 1, {80, 160}, true},       // stops inside the list
      {1, 0, {0}, true},              // at the first chunk
      {12, 2, {96, 192, 288}, true},  // after the RIFF chunk, at its fourth follower
      {100, 0, {}, false},            // fewer chunks than asked for
  };
  const Bytes file = ManyChunks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.every);
    riff::MemorySource source(file);
    riff::ChunkTree tree;
    std::vector<uint64_t> asked;
    int yes = c.answersYes;
    riff::WalkProgress progress(
        [&](uint64_t offset) {
          asked.push_back(offset);
          return yes < 0 || yes-- > 0;
        },
        c.every);
    const riff::WalkResult walked = riff::WalkFile(source, file.size(), tree, {}, {}, &progress);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(walked.stopped, c.stopped);
    EXPECT_EQ(progress.stopped(), c.stopped);
    if (c.stopped) {
      EXPECT_EQ(walked.endPos, asked.back());
      EXPECT_EQ(tree.errorIndex(), -1);  // a stop is no fault
      EXPECT_TRUE(tree.problems().empty());
    } else {
      EXPECT_EQ(Describe(tree), WalkWhole(file));  // asking changes nothing
    }
  }
}

}  // namespace
