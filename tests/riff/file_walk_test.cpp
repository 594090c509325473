// Walking a whole file: what follows the first RIFF chunk, RF64 sizes, chunks cut short,
// a missing pad byte, and the faults kept with their offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "riff/block_stack.h"
#include "riff/fourcc.h"
#include "riff/large_alloc.h"
#include "riff/walk.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

// The tree as lines "text@offset size", two spaces per level, "+" on nodes after the first
// RIFF and "<N" on chunks of which the file holds only N bytes; then the problems as
// "!offset text" for errors and "~offset text" for warnings.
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
    out += (p.severity() == riff::Severity::kWarning ? "~" : "!") + std::to_string(p.offset) + " " +
           p.text + "\n";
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
       "file\n"},
      {"a chunk after the RIFF chunk", Cat({kWave, Chunk("id3 ", Raw("ID3"))}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+id3 @50 3\n"},
      {"a second RIFF with its lists",
       Cat({kWave, List("RIFF", "AVIX", {List("LIST", "movi", {Chunk("00dc", Bytes(2))})})}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+RIFF(AVIX)@50 26\n  +LIST(movi)@62 14\n    "
       "+00dc@74 2\n"},
      {"zeros after the RIFF chunk", Cat({kWave, Bytes(10, 0)}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+trailing data (zeros)@50 10\n"
       "~50 10 bytes of zeros follow the chunks at offset 50\n"},
      {"bytes that form no chunk", Cat({kWave, Chunk("JUNK", Bytes(2)), Bytes{1, 2, 3}}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+JUNK@50 2\n+trailing data@60 3\n"
       "~60 3 bytes that form no chunk follow the chunks at offset 60\n"},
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
      {"odd list without pad byte, then a list: the odd RIFF size follows from it",
       List("RIFF", "sfbk",
            {List("LIST", "sdta", {Chunk("smpl", Bytes(3), -1, false)}),
             List("LIST", "pdta", {Chunk("phdr", Bytes(2))})}),
       "RIFF(sfbk)@0 49\n  LIST(sdta)@12 15\n    smpl@24 3\n  LIST(pdta)@35 14\n    phdr@47 "
       "2\n"
       "~12 the chunk \"LIST\" at offset 12 has an odd size but no pad byte after it\n"},
      {"odd subchunks without pad bytes, the last at the list's end",
       List("RIFF", "WAVE",
            {List("LIST", "INFO",
                  {Chunk("IART", Raw("a"), -1, false), Chunk("INAM", Raw("b"), -1, false)})}),
       "RIFF(WAVE)@0 34\n  LIST(INFO)@12 22\n    IART@24 1\n    INAM@33 1\n"
       "~24 the chunk \"IART\" at offset 24 has an odd size but no pad byte after it\n"
       "~33 the chunk \"INAM\" at offset 33 has an odd size but no pad byte after it\n"},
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

// An ID3v1 tag as taggers append it: "TAG", title, artist, album, year, a comment of 28
// bytes, a NUL, the track and the genre.
Bytes Id3v1Tag() {
  Bytes tag = Raw("TAG");
  auto field = [&](std::string_view text, size_t width) {
    Bytes f(width, 0);
    std::copy(text.begin(), text.end(), f.begin());
    tag = Cat({tag, f});
  };
  field("Title", 30);
  field("Artist", 30);
  field("Album", 30);
  field("1999", 4);
  field("Comment", 28);
  tag = Cat({tag, Bytes{0, 7, 17}});
  return tag;
}

// The edges real files reach: pad bytes left out or present at any level, text after the
// RIFF chunk, lists too small for their type, and ds64 tables.
TEST(FileWalk, Edges) {
  const Bytes fmt = Chunk("fmt ", Bytes(16, 1));
  const Case cases[] = {
      {"odd data ends the file without its pad byte; RIFF size is the file's less 8",
       List("RIFF", "WAVE", {fmt, Chunk("data", Bytes(5, 1), -1, false)}),
       "RIFF(WAVE)@0 41\n  fmt @12 16\n  data@36 5\n"
       "~36 the chunk \"data\" at offset 36 has an odd size but no pad byte after it\n"},
      {"the same in the middle of the RIFF chunk: one warning, no Error",
       List("RIFF", "WAVE", {Chunk("data", Bytes(5, 1), -1, false), Chunk("JUNK", Bytes(2))}),
       "RIFF(WAVE)@0 27\n  data@12 5\n  JUNK@25 2\n"
       "~12 the chunk \"data\" at offset 12 has an odd size but no pad byte after it\n"},
      {"a RIFF chunk of odd size with its pad byte",
       Cat({List("RIFF", "WAVE", {Chunk("data", Bytes(5, 1), -1, false)}), Bytes{0}}),
       "RIFF(WAVE)@0 17\n  data@12 5\n"},
      {"a printable pad byte before a header that fits: the plain rule, though one byte back "
       "\"ZINA\" would fit too",
       List("RIFF", "WAVE",
            {Chunk("IART", Raw("a"), -1, false), Raw("Z"), Chunk("INAM", {}),
             Chunk("JUNK", Bytes(100))}),
       "RIFF(WAVE)@0 130\n  IART@12 1\n  INAM@22 0\n  JUNK@30 100\n"},
      {"an even chunk whose last byte would start a header: the plain rule",
       List("RIFF", "WAVE", {Chunk("IART", Raw("aI"), 2), Raw("NAM"), Le32(2), Raw("xy")}),
       "RIFF(WAVE)@0 23\n  IART@12 2\n  NAM\x02@22 2013265920 <1\nError@0\n"
       "!22 the chunk \"NAM\x02\" at offset 22 runs past the end of the file: 2013265920 bytes, "
       "1 in the file\n"
       "!22 the chunk \"NAM\x02\" at offset 22 runs 2013265918 bytes past the end of the list at "
       "offset 0\n"},
      {"a RIFF of size 0 and a type", Cat({Raw("RIFF"), Le32(0), Raw("WAVE")}),
       "RIFF(WAVE)@0 0\nError@0\n"
       "!0 the chunk \"RIFF\" at offset 0 has size 0, too small to hold its list type\n"},
      {"an ID3v1 tag after the RIFF chunk", Cat({kWave, Id3v1Tag()}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+ID3v1 tag@50 128\n"
       "~50 an ID3v1 tag follows the chunks at offset 50\n"},
      {"text after the RIFF chunk: no chunk of its size fits", Cat({kWave, Raw("hello world!")}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+trailing data@50 12\n"
       "~50 12 bytes that form no chunk follow the chunks at offset 50\n"},
      {"DEL in an id after the RIFF chunk",
       Cat({kWave,
            Raw("ab\x7F"
                "d"),
            Le32(2), Raw("xy")}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+trailing data@50 10\n"
       "~50 10 bytes that form no chunk follow the chunks at offset 50\n"},
      {"a chunk after the RIFF chunk cut by the end of the file",
       Cut(Cat({kWave, Chunk("id3 ", Bytes(100, 1))}), 70),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+id3 @50 100 <12\n"
       "!50 the chunk \"id3 \" at offset 50 runs past the end of the file: 100 bytes, 12 in the "
       "file\n"},
      {"an odd chunk after the RIFF chunk ends the file without its pad byte",
       Cat({kWave, Chunk("id3 ", Raw("ID3"), -1, false)}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+id3 @50 3\n"
       "~50 the chunk \"id3 \" at offset 50 has an odd size but no pad byte after it\n"},
      {"exactly 1 MiB of zeros after the RIFF chunk", Cat({kWave, Bytes(1 << 20, 0)}),
       "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+trailing data (zeros)@50 1048576\n"
       "~50 1048576 bytes of zeros follow the chunks at offset 50\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WalkWhole(c.file), c.described);
  }
}

// An RF64 file whose ds64 table gives two chunks sizes past 4 GiB: each is found by its
// id, with all 64 bits.
TEST(FileWalk, Ds64TableOfTwo) {
  const Bytes ds64 = Cat({Le64((6ull << 30) + 72), Le64(4), Le64(1), Le32(2), Raw("one "),
                          Le64(5ull << 30), Raw("two "), Le64(6ull << 30)});
  const Bytes file = Cat({Raw("RF64"), Le32(0xFFFFFFFF), Raw("WAVE"), Chunk("ds64", ds64),
                          Chunk("two ", Bytes(2), 0xFFFFFFFF)});
  const std::string walked = WalkWhole(file);
  EXPECT_NE(walked.find("  two @72 6442450944 <2\n"), std::string::npos) << walked;
}

// Every cut of a file with lists, odd chunks and a chunk after the RIFF chunk: problems
// lie within the file, come in the order of their offsets, and a cut chunk is an error.
// A header cut after the RIFF chunk is trailing data, and the last chunk without its pad
// byte is whole.
TEST(FileWalk, CutsAtEveryByte) {
  const Bytes file =
      Cat({List("RIFF", "WAVE",
                {Chunk("fmt ", Bytes(16, 1)),
                 List("LIST", "INFO", {Chunk("INAM", Raw("abc")), Chunk("IART", Raw("de"))}),
                 Chunk("data", Bytes(9, 2))}),
           Chunk("id3 ", Raw("ID3xx"))});
  for (size_t size = 12; size < file.size(); ++size) {
    SCOPED_TRACE(size);
    const Bytes cut = Cut(file, size);
    riff::MemorySource source(cut);
    riff::ChunkTree tree;
    riff::WalkFile(source, cut.size(), tree);
    uint64_t last = 0;
    for (const riff::Problem& p : tree.problems()) {
      EXPECT_LE(p.offset, size) << p.text;
      EXPECT_GE(p.offset, last) << p.text;
      last = p.offset;
    }
    const bool whole = size == 88 || (size > 88 && size < 96) || size == 101;
    EXPECT_EQ(riff::HasError(tree.problems()), !whole) << Describe(tree);
  }
}

// A chunk whose data holds subchunks, cut by the end of the file inside its last one:
// the holder and that subchunk are shown and reported as cut, as a list's would be.
TEST(FileWalk, CutHolderKeepsItsSubchunks) {
  const Bytes file = List("RIFF", "WEBP",
                          {Chunk("ANMF", Cat({Bytes(16, 0), Chunk("VP8L", Bytes(10, 3))})),
                           Chunk("ANMF", Cat({Bytes(16, 0), Chunk("VP8L", Bytes(10, 4))}))});
  const riff::SubchunksRule anmf = [](uint32_t id, std::optional<uint32_t>) {
    return id == riff::MakeFourCC('A', 'N', 'M', 'F') ? std::optional<uint32_t>(16) : std::nullopt;
  };
  const Bytes cut = Cut(file, file.size() - 4);
  riff::MemorySource source(cut);
  riff::ChunkTree tree;
  riff::WalkFile(source, cut.size(), tree, {}, anmf);
  EXPECT_EQ(Describe(tree),
            "RIFF(WEBP)@0 88 <84\n  ANMF@12 34\n    VP8L@36 10\n  ANMF@54 34 <30\n"
            "    VP8L@78 10 <6\n"
            "!0 the chunk \"RIFF\" at offset 0 runs past the end of the file: 88 bytes, 84 in the "
            "file\n"
            "!54 the chunk \"ANMF\" at offset 54 runs past the end of the file: 34 bytes, 30 in "
            "the file\n"
            "!78 the chunk \"VP8L\" at offset 78 runs past the end of the file: 10 bytes, 6 in the "
            "file\n");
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
  void AfterRiff() override { inner_.AfterRiff(); }
  void Stopped() override { inner_.Stopped(); }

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

// Running out inside a second RIFF chunk stops the walk there and says so.
TEST(FileWalk, RunningOutOfMemoryAfterTheRiffChunk) {
  const Bytes file =
      Cat({kWave, List("RIFF", "AVIX", {Chunk("00dc", Bytes(2)), Chunk("00dc", Bytes(2))})});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  ScarceSink sink(tree, 4);
  riff::WalkFile(source, file.size(), sink);
  EXPECT_EQ(Describe(tree),
            "RIFF(WAVE)@0 42\n  fmt @12 16\n  data@36 6\n+RIFF(AVIX)@50 24\nError@0\n"
            "!62 the walk stopped at offset 62: not enough memory\n");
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

namespace {

// The node store's blocks are advised as huge pages, and lose nothing to rounding: a
// store of 24-byte nodes in blocks of 1.5 MiB was neither.
TEST(ChunkTreeBlocks, FillWholeHugePages) {
  const size_t bytes = riff::ChunkTree::BlockBytes();
  EXPECT_TRUE(riff::AdvisedAsHugePages(bytes)) << bytes;
  EXPECT_EQ(riff::AllocatedBytes(bytes), bytes);
}

}  // namespace

namespace {

// Records pushed across the small first block and whole blocks after it come back as
// pushed, after pops and pushes again.
TEST(BlockStack, KeepsItsRecordsAcrossBlocks) {
  struct Record {
    uint64_t a;
    uint32_t b;
  };
  riff::BlockStack<Record> stack;
  const size_t count =
      riff::BlockStack<Record>::kFirst + 2 * riff::BlockStack<Record>::kPerBlock + 3;
  for (size_t i = 0; i < count; ++i) stack.push_back({i, uint32_t(i * 7)});
  EXPECT_EQ(stack.size(), count);
  for (size_t i = 0; i < count; i += 997) {
    EXPECT_EQ(stack[i].a, i);
    EXPECT_EQ(stack[i].b, uint32_t(i * 7));
  }
  for (size_t i = 0; i < riff::BlockStack<Record>::kPerBlock + 5; ++i) stack.pop_back();
  EXPECT_EQ(stack.back().a, count - riff::BlockStack<Record>::kPerBlock - 6);
  stack.push_back({42, 42});
  EXPECT_EQ(stack.back().a, 42u);
  EXPECT_EQ(stack[riff::BlockStack<Record>::kFirst - 1].a, riff::BlockStack<Record>::kFirst - 1);
  EXPECT_EQ(stack[riff::BlockStack<Record>::kFirst].a, riff::BlockStack<Record>::kFirst);
}

}  // namespace
