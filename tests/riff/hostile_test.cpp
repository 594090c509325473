// Crafted files: sizes that lie at every level, files that change while they are shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "hexview/hex_line.h"
#include "inspector/chunk_summary.h"
#include "riff/file_source.h"
#include "riff/fourcc.h"
#include "riff/header_check.h"
#include "riff/walk.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;

riff::ChunkTree Walk(riff::ByteSource& source) {
  riff::ChunkTree tree;
  const auto header = riff::CheckHeader(source);
  if (header.kind == riff::HeaderKind::kRiff)
    riff::ParseChunks(source, 0, riff::TopLevelLength(header.size), tree);
  return tree;
}

// What every walk must give, whatever the file: at most one "Error" node, as the last
// root; children after their parent; offsets only growing in file order.
void ExpectSoundTree(const riff::ChunkTree& tree) {
  uint64_t last = 0;
  for (size_t i = 0; i < tree.size(); ++i) {
    const auto index = int32_t(i);
    if (tree.IsError(index)) {
      EXPECT_EQ(i + 1, tree.size());
      EXPECT_EQ(tree.node(index).parent, riff::kNoParent);
      continue;
    }
    EXPECT_GE(tree.node(index).offset, last);
    last = tree.node(index).offset;
    EXPECT_LT(tree.node(index).parent, index);
  }
}

// Four nested levels, the size at one level replaced by a lie.
Bytes Nest(int level, uint32_t size) {
  auto sized = [&](int l, int64_t real) { return l == level ? int64_t(size) : real; };
  const Bytes leaf = Chunk("leaf", Raw("abcd"), sized(3, 4));
  const Bytes inner = List("LIST", "in  ", {leaf}, sized(2, 4 + 12));
  const Bytes outer = List("LIST", "out ", {inner, Chunk("next", {})}, sized(1, 4 + 24 + 8));
  return List("RIFF", "TEST", {outer, Chunk("tail", Raw("xy"))}, sized(0, 4 + 44 + 10));
}

TEST(Hostile, LyingSizesAtEveryLevel) {
  for (const uint32_t size : {0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u, 0x7FFFFFFFu, 0u, 1u, 3u, 5u}) {
    for (int level = 0; level < 4; ++level) {
      SCOPED_TRACE(testing::Message() << "size " << size << " at level " << level);
      riff::MemorySource source(Nest(level, size));
      const auto tree = Walk(source);
      ExpectSoundTree(tree);
      for (size_t i = 0; i < tree.size(); ++i) {
        const auto& n = tree.node(int32_t(i));
        inspector::NodeInfo info{n.offset, std::nullopt, n.childCount};
        const auto s = inspector::Summarize(source, info, {}, false);
        hexview::DumpLines(source, {s.chunkPos, s.chunkSize, 16, 40, 0, false});
      }
    }
  }
}

TEST(Hostile, ChildrenOverrunEveryContainer) {
  // Each level claims more than its parent holds.
  const Bytes file =
      List("RIFF", "TEST",
           {List("LIST", "a   ", {List("LIST", "b   ", {Chunk("c   ", Bytes(4))}, 500)}, 100)}, 30);
  riff::MemorySource source(file);
  const auto tree = Walk(source);
  ExpectSoundTree(tree);
  EXPECT_TRUE(tree.errorIndex() >= 0);
}

TEST(Hostile, FileTruncatedThenGrownWhileOpen) {
  TempDir dir;
  const Bytes full =
      List("RIFF", "WAVE", {Chunk("data", Bytes(64, 0x55)), Chunk("tail", Raw("zz"))});
  const std::string path = dir.Write("grow.wav", Bytes(full.begin(), full.begin() + 40));
  auto file = riff::FileSource::Open(path);
  ASSERT_TRUE(file);
  const auto tree = Walk(*file);
  ASSERT_EQ(tree.size(), 3u);  // RIFF, data, Error
  EXPECT_TRUE(tree.IsError(2));
  auto lines = hexview::DumpLines(*file, {12, 64, 16, 8, 0, false});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "00000030" + std::string(66, ' '));  // not in the file (yet)
  std::ofstream(path, std::ios::binary | std::ios::app)
      .write(reinterpret_cast<const char*>(full.data() + 40), std::streamsize(full.size() - 40));
  lines = hexview::DumpLines(*file, {12, 64, 16, 8, 0, false});
  EXPECT_EQ(lines[3].substr(0, 14), "00000030  55 5");
  ASSERT_EQ(truncate(path.c_str(), 4), 0);
  const auto s = inspector::Summarize(*file, {12, 0, 0}, {}, false);
  EXPECT_EQ(s.size, "0");  // the header is gone: it reads as zero
  EXPECT_TRUE(hexview::DumpLines(*file, {12, 64, 16, 8, 0, false})[0].find("55") ==
              std::string::npos);
}

TEST(Hostile, FileDeletedOrReplacedWhileOpenKeepsItsBytes) {
  TempDir dir;
  const Bytes wav = List("RIFF", "WAVE", {Chunk("data", Bytes(16, 0x11))});
  const std::string path = dir.Write("gone.wav", wav);
  auto file = riff::FileSource::Open(path);
  ASSERT_TRUE(file);
  std::filesystem::remove(path);
  dir.Write("gone.wav", Bytes(4, 0));  // a new file under the old name
  EXPECT_EQ(Walk(*file).size(), 2u);
  EXPECT_EQ(hexview::DumpLines(*file, {12, 16, 16, 1, 0, false})[0].substr(10, 6), "11 11 ");
}

}  // namespace
