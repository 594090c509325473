// The walk's outcomes, each a byte fixture and the tree it must give.
#include "riff/walk.h"

#include <gtest/gtest.h>

#include "riff/fourcc.h"
#include "riff/header_check.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;
using namespace std::literals;

// The tree as lines "text@offset", two spaces per level, in display order.
std::string Flatten(const riff::ChunkTree& tree) {
  // Walks depth first with an explicit stack. Children are pushed last to first, so they pop in
  // file order: for RIFF with fmt and data, data is pushed before fmt and fmt is printed first.
  std::string out;
  struct Item {
    int32_t node;
    int depth;
  };
  std::vector<Item> stack;
  for (uint32_t r = tree.ChildCount(riff::kNoParent); r-- > 0;)
    stack.push_back({tree.Child(riff::kNoParent, r), 0});
  while (!stack.empty()) {
    const Item it = stack.back();
    stack.pop_back();
    out += std::string(size_t(it.depth) * 2, ' ') + tree.Text(it.node) + "@" +
           std::to_string(tree.node(it.node).offset) + "\n";
    for (uint32_t r = tree.ChildCount(it.node); r-- > 0;)
      stack.push_back({tree.Child(it.node, r), it.depth + 1});
  }
  return out;
}

// Walks a whole file as opening it does: the top-level length from the RIFF header.
std::string WalkFile(const Bytes& bytes, std::vector<uint32_t>* listTypes = nullptr) {
  riff::MemorySource source(bytes);
  // The header's size plus 8 from TopLevelLength bounds the walk. Anything after the first RIFF
  // chunk is never reached here, unlike with riff::WalkFile.
  const riff::FileHeader header = riff::CheckHeader(source);
  EXPECT_EQ(header.kind, riff::HeaderKind::kRiff);
  riff::ChunkTree tree;
  // ParseChunks passes the callback each list type it meets, the RIFF chunk's own type included.
  // The callback collects them only when the caller asks.
  riff::ParseChunks(source, 0, riff::TopLevelLength(header.size), tree, [&](uint32_t t) {
    if (listTypes) listTypes->push_back(t);
  });
  return Flatten(tree);
}

struct WalkCase {
  const char* name;
  Bytes file;
  const char* tree;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

const Bytes kFmt = Chunk("fmt ", Bytes(16, 1));

class WalkTable : public ::testing::TestWithParam<WalkCase> {};

// The expected strings include the "Error@0" root that ParseChunks adds when the walk does not
// complete.
TEST_P(WalkTable, GivesTree) {
  EXPECT_EQ(WalkFile(GetParam().file), GetParam().tree);
}

// Traced offsets: in EndsInsideDataBeforeAnotherHeader the RIFF ends at 36 and data ends at 28,
// leaving room for one more header the 24-byte file lacks, hence Error. In
// EndsInsideDataOfLastChunk the RIFF ends at 28, where data also ends, so a short last chunk gives
// no Error. TopBitSizeBeyondFile works the same way: huge ends at 12+8+0x80000004 = 0x80000018,
// the RIFF's own end. In OddRiffSize the padded child ends at 22, one byte past the RIFF's end at
// 21. ZeroBytesEndText shows a text ending at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, WalkTable,
    ::testing::Values(
        WalkCase{"Minimal", List("RIFF", "WAVE", {}), "RIFF(WAVE)@0\n"},
        WalkCase{"WellFormed",
                 List("RIFF", "WAVE",
                      {kFmt, Chunk("data", Bytes(5, 0)),
                       List("LIST", "INFO", {Chunk("INAM", Raw("Name\0"sv))})}),
                 "RIFF(WAVE)@0\n  fmt @12\n  data@36\n  LIST(INFO)@50\n    INAM@62\n"},
        WalkCase{"OddLeafIsPadded",
                 List("RIFF", "WAVE", {Chunk("abcd", Raw("xyz")), Chunk("next", {})}),
                 "RIFF(WAVE)@0\n  abcd@12\n  next@24\n"},
        WalkCase{"ZeroSizeLeaf", List("RIFF", "WAVE", {Chunk("zero", {}), Chunk("next", {})}),
                 "RIFF(WAVE)@0\n  zero@12\n  next@20\n"},
        WalkCase{"EndsInsideHeader", Cat({List("RIFF", "WAVE", {kFmt}, 4 + 24 + 8), Raw("dat")}),
                 "RIFF(WAVE)@0\n  fmt @12\nError@0\n"},
        WalkCase{"EndsInsideListType",
                 Cat({List("RIFF", "WAVE", {}, 4 + 12), Raw("LIST"), Le32(4), Raw("IN")}),
                 "RIFF(WAVE)@0\nError@0\n"},
        WalkCase{"EndsInsideDataBeforeAnotherHeader",
                 Cat({List("RIFF", "WAVE", {}, 4 + 16 + 8), Raw("data"), Le32(8), Raw("1234")}),
                 "RIFF(WAVE)@0\n  data@12\nError@0\n"},
        WalkCase{"EndsInsideDataOfLastChunk",
                 Cat({List("RIFF", "WAVE", {}, 4 + 16), Raw("data"), Le32(8), Raw("1234")}),
                 "RIFF(WAVE)@0\n  data@12\n"},
        WalkCase{"TrailingBytesAfterRiffChunk",
                 Cat({List("RIFF", "WAVE", {kFmt}), List("RIFF", "AVI ", {})}),
                 "RIFF(WAVE)@0\n  fmt @12\n"},
        WalkCase{"OddRiffSize", List("RIFF", "WAVE", {Chunk("abcd", Raw("x"))}, 13),
                 "RIFF(WAVE)@0\n  abcd@12\nError@0\n"},
        WalkCase{
            "ChunkOverrunsContainer",
            List("RIFF", "WAVE",
                 {List("LIST", "INFO", {Chunk("long", Bytes(4, 0), 100)}, 12), Chunk("tail", {})}),
            "RIFF(WAVE)@0\n  LIST(INFO)@12\n    long@24\nError@0\n"},
        WalkCase{"ListSize3HasNoChildren", List("RIFF", "WAVE", {Chunk("LIST", Raw("abc"))}),
                 "RIFF(WAVE)@0\n  LIST(abc@12\n"},
        WalkCase{"ListSize4", List("RIFF", "WAVE", {List("LIST", "INFO", {})}),
                 "RIFF(WAVE)@0\n  LIST(INFO)@12\n"},
        WalkCase{"ListSize0", List("RIFF", "WAVE", {Chunk("LIST", Raw("INFO"), 0, false)}, 16),
                 "RIFF(WAVE)@0\n  LIST(INFO)@12\nError@0\n"},
        WalkCase{"ListSize2", List("RIFF", "WAVE", {Chunk("LIST", Raw("INFO"), 2, false)}, 16),
                 "RIFF(WAVE)@0\n  LIST(INFO)@12\nError@0\n"},
        WalkCase{"NestedRiffIsContainerRifxIsLeaf",
                 List("RIFF", "WAVE",
                      {List("LIST", "sub ", {List("RIFF", "AVI ", {})}), Chunk("RIFX", Bytes(4))}),
                 "RIFF(WAVE)@0\n  LIST(sub )@12\n    RIFF(AVI )@24\n  RIFX@36\n"},
        WalkCase{"LowerCaseListIsLeaf", List("RIFF", "WAVE", {Chunk("list", Raw("INFO"))}),
                 "RIFF(WAVE)@0\n  list@12\n"},
        WalkCase{"ZeroBytesEndText",
                 List("RIFF", "WAVE",
                      {List("LIST", std::string_view("ab\0\0", 4), {}),
                       Chunk(std::string_view("\0\0\0\0", 4), {})}),
                 "RIFF(WAVE)@0\n  LIST(ab@12\n  @24\n"},
        // 64-bit sizes: 0xFFFFFFFF is an even size of 4 GiB, not 0, so the skip leaves
        // the file and the next header read comes up short.
        WalkCase{"SizeFFFFFFFFSkipsFourGiB",
                 Cat({List("RIFF", "WAVE", {}, 4 + 8 + 8), Raw("big "), Le32(0xFFFFFFFF),
                      Chunk("next", {})}),
                 "RIFF(WAVE)@0\n  big @12\nError@0\n"},
        WalkCase{"TopBitSizeBeyondFile",
                 Cat({List("RIFF", "WAVE", {}, 0x80000010), Raw("huge"), Le32(0x80000004)}),
                 "RIFF(WAVE)@0\n  huge@12\n"},
        // A RIFF size of 0xFFFFFFF8 is a length of 4 GiB: the walk reads the header and
        // stops at the end of the file.
        WalkCase{"RiffSizeFFFFFFF8", List("RIFF", "WAVE", {}, 0xFFFFFFF8),
                 "RIFF(WAVE)@0\nError@0\n"},
        WalkCase{"RiffSizeTopBit", List("RIFF", "WAVE", {}, 0x90000000),
                 "RIFF(WAVE)@0\nError@0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three types are reported: the RIFF's own "WAVE" and both lists. Each is lowered, so "INFO" and
// "info" give the same value.
TEST(Walk, ReportsEveryListTypeLowered) {
  std::vector<uint32_t> types;
  WalkFile(List("RIFF", "WAVE", {List("LIST", "INFO", {}), List("LIST", "info", {})}), &types);
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0], riff::MakeFourCC('w', 'a', 'v', 'e'));
  EXPECT_EQ(types[1], riff::MakeFourCC('i', 'n', 'f', 'o'));
  EXPECT_EQ(types[2], types[1]);
}

// A walk that recursed once per level would need a million stack frames. Passing shows the nesting
// is kept on the walk's own stack.
TEST(Walk, MillionNestedListsNeedNoRecursion) {
  constexpr uint32_t kDepth = 1000000;
  Bytes file;
  // One 12-byte header (id, size, type) per level plus the RIFF's. Reserving up front avoids
  // reallocating a 12 MB buffer while it grows.
  file.reserve(size_t(kDepth) * 12 + 12);
  for (uint32_t i = 0; i <= kDepth; ++i) {
    // Each list holds its own 4-byte type plus every header below it. The innermost (i = kDepth)
    // has size 4, and the one above it has 16.
    const uint32_t size = (kDepth - i) * 12 + 4;
    const auto header = Cat({Raw(i == 0 ? "RIFF" : "LIST"), Le32(size), Raw("nest")});
    file.insert(file.end(), header.begin(), header.end());
  }
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  // kDepth*12+4 plus 8 equals the file's size, so the walk ends exactly at the last byte.
  const auto result = riff::ParseChunks(source, 0, riff::TopLevelLength(kDepth * 12 + 4), tree);
  EXPECT_TRUE(result.complete);
  ASSERT_EQ(tree.size(), size_t(kDepth) + 1);
  // Each list is the only child of the one before it, so node i has parent i-1 and offset i*12.
  EXPECT_EQ(tree.node(int32_t(kDepth)).parent, int32_t(kDepth) - 1);
  EXPECT_EQ(tree.node(int32_t(kDepth)).offset, uint64_t(kDepth) * 12);
}

// Child(parent, row) and Row(node) must invert each other. kNoParent as the parent lists the
// roots.
TEST(Walk, ChildIndexFindsEachRow) {
  const Bytes file = List("RIFF", "WAVE",
                          {List("LIST", "aaaa", {Chunk("a1  ", {}), Chunk("a2  ", {})}),
                           Chunk("b   ", {}), List("LIST", "cccc", {Chunk("c1  ", {})})});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  const int32_t root = tree.Child(riff::kNoParent, 0);
  ASSERT_EQ(tree.ChildCount(root), 3u);
  EXPECT_EQ(tree.Text(tree.Child(root, 1)), "b   ");
  const int32_t c = tree.Child(root, 2);
  EXPECT_EQ(tree.Row(c), 2u);
  EXPECT_EQ(tree.Row(root), 0u);
  EXPECT_EQ(tree.Text(tree.Child(c, 0)), "c1  ");
  EXPECT_EQ(tree.Text(tree.Child(tree.Child(root, 0), 1)), "a2  ");
}

TEST(Walk, ManyChildrenAreFoundByRowBothWays) {
  // More children than are stepped over: the parent gets an index of every 16th child,
  // or none when its children are all leaves. With a list every `listEvery` children,
  // stepping over subtrees matters too.
  const auto isList = [](int listEvery, uint32_t i) {
    // listEvery 0 means no lists at all, which covers the case where a parent's children are all
    // leaves.
    return listEvery > 0 && i % uint32_t(listEvery) == 0;
  };
  for (const int listEvery : {3, 40, 0}) {
    SCOPED_TRACE(listEvery);
    Bytes kids;
    for (int i = 0; i < 100; ++i) {
      // Leaf sizes cycle through 0 to 4, so odd ones carry pad bytes and the offsets are uneven.
      const Bytes kid = isList(listEvery, uint32_t(i))
                            ? List("LIST", "sub ", {Chunk("in  ", {}), Chunk("in  ", {})})
                            : Chunk("leaf", Bytes(size_t(i % 5)));
      kids.insert(kids.end(), kid.begin(), kid.end());
    }
    // Built as a plain chunk whose data is the type "MANY" followed by the 100 children, with no
    // pad byte added after it.
    const Bytes file = Chunk("RIFF", Cat({Raw("MANY"), kids}), -1, false);
    riff::MemorySource source(file);
    riff::ChunkTree tree;
    // Here the length is the file's own size rather than one taken from the header.
    ASSERT_TRUE(riff::ParseChunks(source, 0, int64_t(file.size()), tree).complete);
    const int32_t root = tree.Child(riff::kNoParent, 0);
    ASSERT_EQ(tree.ChildCount(root), 100u);
    uint64_t lastOffset = 0;
    for (uint32_t r = 0; r < 100; ++r) {
      const int32_t child = tree.Child(root, r);
      EXPECT_EQ(tree.Row(child), r);
      EXPECT_EQ(tree.node(child).parent, root);
      // Strictly growing offsets show each row maps to a distinct child, in file order.
      EXPECT_GT(tree.node(child).offset, lastOffset);
      lastOffset = tree.node(child).offset;
      EXPECT_EQ(tree.Text(child), isList(listEvery, r) ? "LIST(sub )" : "leaf");
      if (isList(listEvery, r)) {
        // The second child of each list has row 1, so lookups inside a subtree must count from
        // that subtree's own first child.
        EXPECT_EQ(tree.Row(tree.Child(child, 1)), 1u);
      }
    }
  }
}

}  // namespace

namespace {

// Chunks "hold" (and "HOLD" inside a list of type "in  ") have subchunks from byte 4 of
// their data on; every other chunk has none. With `repeats` the walk may keep the rule's
// answer for a run of chunks of one id, as it does when opening a file.
std::string WalkWithHolders(const Bytes& file, riff::ChunkTree* kept = nullptr,
                            bool repeats = false) {
  // The walk reports each chunk to the TreeSink, which builds the tree. The context's rule says,
  // from a chunk's id and its list's type, where in the data subchunks start, or nullopt for none.
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::TreeSink sink(tree);
  riff::WalkContext context;
  context.ruleRepeats = repeats;
  context.subchunksIn = [](uint32_t id, std::optional<uint32_t> parent) -> std::optional<uint32_t> {
    // The 4 matches kHead, the 4 bytes that come before the subchunks in every fixture.
    if (id == riff::MakeFourCC('h', 'o', 'l', 'd')) return 4;
    if (id == riff::MakeFourCC('H', 'O', 'L', 'D') &&
        parent == riff::MakeFourCC('i', 'n', ' ', ' '))
      return 4;
    return std::nullopt;
  };
  // An incomplete walk leaves the Error node to the caller, who appends it here.
  if (!riff::WalkChunks(source, 0, static_cast<int64_t>(file.size()), sink, context).complete)
    tree.AppendError();
  std::string out = Flatten(tree);
  // Moved out only after flattening, so the caller can inspect nodes, such as HoldsSubchunks, as
  // well as the text.
  if (kept) *kept = std::move(tree);
  return out;
}

struct HolderCase {
  const char* name;
  Bytes data;        // the data of a "hold" chunk in RIFF(TEST)
  const char* tree;  // below RIFF(TEST)@0
};

void PrintTo(const HolderCase& c, std::ostream* os) {
  *os << c.name;
}

class HolderTable : public ::testing::TestWithParam<HolderCase> {};

// Each case runs with and without repeats, and the trees must match, so keeping the rule's answer
// may not change any outcome.
TEST_P(HolderTable, GivesTree) {
  const Bytes file = List("RIFF", "TEST", {Chunk("hold", GetParam().data)});
  for (const bool repeats : {false, true}) {
    SCOPED_TRACE(repeats);
    EXPECT_EQ(WalkWithHolders(file, nullptr, repeats),
              std::string("RIFF(TEST)@0\n") + GetParam().tree);
  }
}

const Bytes kHead = Raw("head");

// In TwoSubchunks, hold's data starts at 20 and subchunks begin 4 bytes later at 24; VP8 with 3
// bytes plus pad ends at 36, where ALPH starts. Every case from HeaderOnly on leaves the data not
// exactly filled by ordinary subchunks. The holder then shows no children, and no Error line is
// added.
INSTANTIATE_TEST_SUITE_P(
    DataHoldingSubchunks, HolderTable,
    ::testing::Values(
        HolderCase{"TwoSubchunks", Cat({kHead, Chunk("VP8 ", Bytes(3)), Chunk("ALPH", Bytes(2))}),
                   "  hold@12\n    VP8 @24\n    ALPH@36\n"},
        // The holder's size is odd: its pad byte is its last subchunk's.
        HolderCase{"OddHolderOddLast", Cat({kHead, Chunk("a   ", Bytes(1), -1, false)}),
                   "  hold@12\n    a   @24\n"},
        HolderCase{"HolderOfHolder", Cat({kHead, Chunk("hold", Cat({kHead, Chunk("in  ", {})}))}),
                   "  hold@12\n    hold@24\n      in  @36\n"},
        // What does not fill the data exactly stays a chunk without children.
        HolderCase{"HeaderOnly", kHead, "  hold@12\n"},
        HolderCase{"BytesLeftOver", Cat({kHead, Chunk("a   ", {}), Raw("zz")}), "  hold@12\n"},
        HolderCase{"OddByteLeftOver", Cat({kHead, Chunk("a   ", Bytes(2)), Raw("x")}),
                   "  hold@12\n"},
        HolderCase{"SubchunkRunsPast", Cat({kHead, Chunk("a   ", Bytes(2), 40)}), "  hold@12\n"},
        HolderCase{"NotAnId", Cat({kHead, Chunk("a\x01  ", {})}), "  hold@12\n"},
        HolderCase{"ListInside", Cat({kHead, List("LIST", "xxxx", {})}), "  hold@12\n"},
        HolderCase{"CutShortHeader", Cat({kHead, Raw("abcd")}), "  hold@12\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// hold takes 8+4+8 = 20 bytes, putting the list at 32. The second "HOLD" at 64 lies outside the
// "in  " list, so it gets no children, and next follows it at 84.
TEST(Walk, HolderStaysAChunkWithChildren) {
  const Bytes file = List("RIFF", "TEST",
                          {Chunk("hold", Cat({kHead, Chunk("a   ", {})})),
                           List("LIST", "in  ", {Chunk("HOLD", Cat({kHead, Chunk("b   ", {})}))}),
                           Chunk("HOLD", Cat({kHead, Chunk("c   ", {})})), Chunk("next", {})});
  for (const bool repeats : {false, true}) {
    SCOPED_TRACE(repeats);
    riff::ChunkTree tree;
    // "HOLD" holds subchunks only inside lists of type "in  ".
    EXPECT_EQ(WalkWithHolders(file, &tree, repeats),
              "RIFF(TEST)@0\n  hold@12\n    a   @24\n  LIST(in  )@32\n    HOLD@44\n      b   @56\n"
              "  HOLD@64\n  next@84\n");
    // The first child of the RIFF root is the "hold" chunk at offset 12.
    const int32_t hold = tree.Child(tree.Child(riff::kNoParent, 0), 0);
    // A holder is not a list: it has no list type and its text has no parentheses. HoldsSubchunks
    // and SubchunksAt still record that children start 4 bytes into its data.
    EXPECT_FALSE(tree.IsList(hold));
    EXPECT_TRUE(tree.HoldsSubchunks(hold));
    EXPECT_EQ(tree.SubchunksAt(hold), 4u);
    EXPECT_EQ(tree.node(hold).listType, 0u);
    EXPECT_EQ(tree.node(hold).childCount, 1u);
    EXPECT_EQ(tree.Text(hold), "hold");
  }
}

// A kept answer holds for a run of one id in one list only: the same id in another list,
// after its list is closed, or after a list whose descriptions change the answer is asked
// about again.
TEST(Walk, KeptAnswerIsAskedAgainInAnotherListOrAfterAList) {
  const Bytes held = Cat({kHead, Chunk("a   ", {})});
  struct Case {
    const char* name;
    Bytes file;
    const char* tree;
  };
  // In the first case, the answer 4 kept for HOLD in "in  " must not carry into "out ", where the
  // rule gives none. In the second, the HOLD inside "in  " holds only kHead and so has no
  // children, and the rule is asked again once the list closes. In the third, the first HOLD is
  // asked before "load" is seen and gets none, while the later one gets 4.
  const Case cases[] = {
      {"same id in lists of two types",
       List("RIFF", "TEST",
            {List("LIST", "in  ", {Chunk("HOLD", held), Chunk("HOLD", held)}),
             List("LIST", "out ", {Chunk("HOLD", held), Chunk("HOLD", held)})}),
       "RIFF(TEST)@0\n  LIST(in  )@12\n    HOLD@24\n      a   @36\n    HOLD@44\n      a   @56\n"
       "  LIST(out )@64\n    HOLD@76\n    HOLD@96\n"},
      {"same id after its list is closed",
       List("RIFF", "TEST", {List("LIST", "in  ", {Chunk("HOLD", kHead)}), Chunk("HOLD", held)}),
       "RIFF(TEST)@0\n  LIST(in  )@12\n    HOLD@24\n  HOLD@36\n"},
      {"answer changed by the descriptions of a list",
       List("RIFF", "TEST", {Chunk("HOLD", held), List("LIST", "load", {}), Chunk("HOLD", held)}),
       "RIFF(TEST)@0\n  HOLD@12\n  LIST(load)@32\n  HOLD@44\n    a   @56\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    riff::MemorySource source(c.file);
    riff::ChunkTree tree;
    bool loaded = false;
    // The final true asks the walk to keep answers for runs of one id, so these cases test when a
    // kept answer is dropped.
    riff::WalkFile(
        source, c.file.size(), tree,
        [&](uint32_t type) { loaded |= type == riff::MakeFourCC('l', 'o', 'a', 'd'); },
        [&](uint32_t id, std::optional<uint32_t> parent) -> std::optional<uint32_t> {
          if (id != riff::MakeFourCC('H', 'O', 'L', 'D')) return std::nullopt;
          // loaded turns true as soon as the "load" list's type is reported, before the HOLD that
          // follows that list is reached.
          if (loaded || parent == riff::MakeFourCC('i', 'n', ' ', ' ')) return 4;
          return std::nullopt;
        },
        nullptr, true);
    EXPECT_EQ(Flatten(tree), c.tree);
  }
}

}  // namespace
