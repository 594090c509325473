// Layouts that choose by a field of an earlier chunk: the chunk referred to is decoded
// once, however many switches name its fields, and the sibling index finds the same chunk
// as looking back step by step.
#include <gtest/gtest.h>

#include <string>

#include "inspector/node_report.h"
#include "inspector/sibling_index.h"
#include "riff/fourcc.h"
#include "riff/walk.h"
#include "support/description_text.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

// Counts the bytes read inside one range of the file.
class CountingSource final : public riff::ByteSource {
 public:
  CountingSource(Bytes bytes, uint64_t from, uint64_t to)
      : inner_(std::move(bytes)), from_(from), to_(to) {}
  size_t ReadAt(uint64_t offset, void* dst, size_t count) override {
    const uint64_t begin = std::max(offset, from_), end = std::min(offset + count, to_);
    if (begin < end) counted += end - begin;
    return inner_.ReadAt(offset, dst, count);
  }
  uint64_t counted = 0;

 private:
  riff::MemorySource inner_;
  uint64_t from_, to_;
};

TEST(ChunkReferences, ManySwitchesDecodeTheChunkReferredToOnce) {
  // "big " has 2,000 one-byte fields; "sel " switches 500 times on the last of them.
  constexpr int kFields = 2000, kSwitches = 500;
  std::string text = "n\n#extended\nbig \tBig\n";
  for (int i = 0; i < kFields; ++i) text += "u8: f" + std::to_string(i) + "\n";
  text += "sel \tSelected\n";
  for (int i = 0; i < kSwitches; ++i)
    text += "switch big : f1999\ncase 7\nu8: seven\nelse\nu8: other\nend\n";
  const auto t = Described(text);
  Bytes big(kFields, 0);
  big.back() = 7;
  const Bytes file = List("RIFF", "TEST", {Chunk("big ", big), Chunk("sel ", Bytes(kSwitches, 1))});
  const uint64_t bigData = 12 + 8;
  CountingSource source(file, bigData, bigData + kFields);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  ASSERT_EQ(tree.Text(2), "sel ");
  source.counted = 0;
  const auto report = inspector::ReportNode(source, tree, 2, t, false, ".");
  ASSERT_EQ(report.fields.size(), size_t(kSwitches));
  EXPECT_EQ(report.fields.front().name, "seven");
  EXPECT_EQ(report.fields.back().name, "seven");
  // Once, and a few one-byte probes for the end of the file.
  EXPECT_LE(source.counted, uint64_t(kFields) + 64);
}

// "hdr " is described by a plain file whose loop stops after "Mode", at the chunk's size:
// "Late" is never read, so a switch on it finds no value, though bytes lie where it would be.
TEST(ChunkReferences, PlainFieldsPastTheLoopsStopAreNotChosenBy) {
  descriptions::DescriptionTables t;
  AddDescription(t, "Plain\nhdr \tHeader\nu8\tKind\nu8\tMode\nu8\tLate\n");
  AddDescription(t,
                 "Chooser\n#extended\n"
                 "selk\tBy kind\nswitch hdr : Kind\ncase 7\nu8: seven\nelse\nu8: other\nend\n"
                 "selm\tBy mode\nswitch hdr : Mode\ncase 9\nu8: nine\nelse\nu8: other\nend\n"
                 "sell\tBy late\nswitch hdr : Late\ncase 115\nu8: late\nelse\nu8: other\nend\n");
  // The byte after "hdr "'s data is the "s" (115) of the next id.
  const Bytes file = List("RIFF", "TEST",
                          {Chunk("hdr ", Bytes{7, 9}), Chunk("selk", Bytes{1}),
                           Chunk("selm", Bytes{1}), Chunk("sell", Bytes{1})});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  const struct {
    const char* name;
    int32_t node;
    const char* row;
  } cases[] = {
      {"first field", 2, "seven"},
      {"field that stops the loop", 3, "nine"},
      {"field past the stop", 4, "other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto report = inspector::ReportNode(source, tree, c.node, t, false, ".");
    ASSERT_EQ(report.fields.size(), 1u);
    EXPECT_EQ(report.fields.front().name, c.row);
  }
}

TEST(SiblingIndex, FindsWhatLookingBackFinds) {
  // Children of ids a, b, c in a pattern, with runs longer than the look-back between
  // some of them.
  std::vector<Bytes> kids;
  std::string ids;
  for (int i = 0; i < 3000; ++i) {
    const char id = i < 1200 ? (i % 7 == 0 ? 'a' : i % 3 == 0 ? 'b' : 'c') : i < 2600 ? 'c' : 'a';
    ids.push_back(id);
  }
  Bytes body = Raw("TEST");
  for (char id : ids) {
    const Bytes c = Chunk(std::string(4, id), {});
    body.insert(body.end(), c.begin(), c.end());
  }
  const Bytes file = Chunk("RIFF", body);
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  inspector::SiblingIndex index(tree);
  for (const uint32_t id :
       {riff::MakeFourCC('a', 'a', 'a', 'a'), riff::MakeFourCC('b', 'b', 'b', 'b'),
        riff::MakeFourCC('c', 'c', 'c', 'c'), riff::MakeFourCC('d', 'd', 'd', 'd')}) {
    for (int32_t node = 1; node < int32_t(tree.size()); ++node) {
      const auto slow = inspector::NearestSiblingBefore(tree, node, id);
      const auto fast = index.Before(node, id);
      ASSERT_EQ(slow, fast) << "node " << node;
    }
  }
}

}  // namespace
