// Which chunk holds an offset, and the offsets typed into Go to.
#include "search/chunk_at.h"

#include <gtest/gtest.h>

#include "riff/fourcc.h"
#include "riff/walk.h"
#include "search/go_to.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

// Parses the whole buffer from offset 0 into a fresh tree, so each test gets the nodes a real walk
// produces.
riff::ChunkTree Walk(const Bytes& bytes) {
  riff::MemorySource source(bytes);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(bytes.size()), tree);
  return tree;
}

TEST(InnermostChunkAt, FindsTheDeepestChunkHoldingEachOffset) {
  // RIFF(WAVE)@0 { fmt @12 (3 bytes + pad), LIST(INFO)@24 { ISFT@36 (2) }, data@46 (4) }
  const Bytes file = List("RIFF", "WAVE",
                          {Chunk("fmt ", {1, 2, 3}), List("LIST", "INFO", {Chunk("ISFT", {7, 8})}),
                           Chunk("data", {9, 9, 9, 9})});
  const riff::ChunkTree tree = Walk(file);
  // Five nodes, one per chunk: RIFF, fmt, LIST, ISFT and data.
  ASSERT_EQ(tree.size(), 5u);
  // A chunk's range runs from its id through its pad byte. fmt at 12 has 8 header bytes and 3 data
  // bytes at 20 to 22, so its pad at 23 still belongs to it. An offset in a list's header or type
  // goes to the list, not to a child.
  const struct {
    const char* name;
    uint64_t offset;
    std::string text;  // "" : no chunk holds it
  } cases[] = {
      {"the RIFF header", 0, "RIFF(WAVE)"},
      {"the form type", 8, "RIFF(WAVE)"},
      {"a leaf's header", 12, "fmt "},
      {"a leaf's last data byte", 22, "fmt "},
      {"a leaf's pad byte", 23, "fmt "},
      {"a list's header", 24, "LIST(INFO)"},
      {"a list's type", 32, "LIST(INFO)"},
      {"a chunk inside a list", 37, "ISFT"},
      {"the last byte of the inner chunk", 45, "ISFT"},
      {"the chunk after a list", 46, "data"},
      {"the file's last byte", file.size() - 1, "data"},
      {"just past the file", file.size(), ""},
      {"far past the file", ~uint64_t(0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t node = search::InnermostChunkAt(tree, c.offset);
    // kNoNode is mapped to an empty string so one comparison covers both found and not found.
    EXPECT_EQ(node == search::kNoNode ? std::string() : tree.Text(node), c.text);
  }
}

TEST(InnermostChunkAt, LeavesTheErrorNodeOut) {
  // A chunk claiming more than its list holds: the walk ends with an "Error" node at 0.
  const Bytes file = List("RIFF", "WAVE", {Chunk("fmt ", {1, 2}), Chunk("data", {}, 100)});
  const riff::ChunkTree tree = Walk(file);
  // Although the error node also starts at 0, offset 0 still resolves to the RIFF list, and 13,
  // inside the fmt header, resolves to fmt.
  ASSERT_GE(tree.errorIndex(), 0);
  EXPECT_EQ(tree.Text(search::InnermostChunkAt(tree, 0)), "RIFF(WAVE)");
  EXPECT_EQ(tree.Text(search::InnermostChunkAt(tree, 13)), "fmt ");
}

TEST(InnermostChunkAt, ChunksOver4GiBAreMeasuredIn64Bits) {
  riff::ChunkTree tree;
  const int32_t riff = tree.Append(0, riff::kRiff, 0, 0xFFFFFFF0u, riff::kNoParent);
  tree.Append(12, riff::MakeFourCC('d', 'a', 't', 'a'), 0, 0xFFFFFFFFu, riff);
  tree.Close(riff);
  // 12 + 8 + 0xFFFFFFFF exceeds 32 bits, so the sum lands on the pad byte of the odd-sized data
  // chunk only when computed in 64 bits. One byte further lies in no chunk.
  EXPECT_EQ(search::InnermostChunkAt(tree, 12 + 8 + 0xFFFFFFFFull), 1);  // its pad byte
  EXPECT_EQ(search::InnermostChunkAt(tree, 12 + 8 + 0x100000000ull), search::kNoNode);
}

// An RF64 chunk whose ds64 size is past 4 GiB: found and saved by that size, and bytes
// after the chunks by theirs.
TEST(InnermostChunkAt, WideSizesAndTrailingBytes) {
  riff::ChunkTree tree;
  const int32_t top =
      tree.Append(0, riff::MakeFourCC('R', 'F', '6', '4'), 0, 0xFFFFFFFFu, riff::kNoParent, true);
  tree.SetWideSize(top, (5ull << 30) + 40);
  const int32_t data = tree.Append(40, riff::MakeFourCC('d', 'a', 't', 'a'), 0, 0xFFFFFFFFu, top);
  tree.SetWideSize(data, 5ull << 30);
  tree.Close(top);
  const int32_t tail = tree.AppendTrailing((5ull << 30) + 48, 10, false);
  // The data bytes start at 48 and span the ds64 size of 5 GiB, so 48 + 5 GiB - 1 is the last of
  // them. The trailing node covers 10 bytes from 5 GiB + 48, ending at 5 GiB + 57.
  EXPECT_EQ(search::InnermostChunkAt(tree, 48 + (5ull << 30) - 1), data);
  EXPECT_EQ(search::InnermostChunkAt(tree, (5ull << 30) + 57), tail);
  EXPECT_EQ(search::InnermostChunkAt(tree, (5ull << 30) + 58), search::kNoNode);
  // ChunkBytes without the header starts at the data. With the header it starts 8 bytes earlier
  // and is 8 bytes longer. A trailing range has no header, so asking for one returns just its own
  // bytes.
  const struct {
    int32_t node;
    bool withHeader;
    uint64_t from, length;
  } cases[] = {
      {data, false, 48, 5ull << 30},
      {data, true, 40, (5ull << 30) + 8},
      {tail, true, (5ull << 30) + 48, 10},
  };
  for (const auto& c : cases) {
    const search::ByteRange bytes = search::ChunkBytes(tree, c.node, c.withHeader);
    EXPECT_EQ(bytes.from, c.from);
    EXPECT_EQ(bytes.length, c.length);
  }
}

TEST(ParseOffset, DecimalOrHexAfter0x) {
  // Accepted are decimal digits, or hex after 0x or 0X, with blanks allowed only around the
  // number. Signs, inner blanks, hex digits without the prefix and anything above the 64-bit range
  // are refused.
  const struct {
    const char* text;
    std::optional<uint64_t> value;
  } cases[] = {
      {"0", 0},
      {"1234", 1234},
      {"  42 ", 42},
      {"0x1F", 0x1F},
      {"0XfF", 0xFF},
      {"0x00000001", 1},
      {"18446744073709551615", ~uint64_t(0)},
      {"0xFFFFFFFFFFFFFFFF", ~uint64_t(0)},
      {"18446744073709551616", std::nullopt},  // above 2^64 - 1
      {"0x10000000000000000", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"0x", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1F", std::nullopt},  // hex digits need 0x
      {"12 34", std::nullopt},
      {"0x-1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(search::ParseOffset(c.text), c.value);
  }
}

}  // namespace
