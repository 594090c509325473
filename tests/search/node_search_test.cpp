// Finding nodes by id, list type and text, forward and backward, with wrap and cancel.
#include "search/node_search.h"

#include <gtest/gtest.h>

#include "riff/fourcc.h"
#include "riff/walk.h"
#include "support/description_text.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

// RIFF(AVI )0 { LIST(hdrl)1 { avih2 }, LIST(movi)3 { 00dc4, 01wb5, 00dc6 }, idx17 }
riff::ChunkTree AviTree() {
  const Bytes file =
      List("RIFF", "AVI ",
           {List("LIST", "hdrl", {Chunk("avih", {0, 0})}),
            List("LIST", "movi", {Chunk("00dc", {1}), Chunk("01wb", {2}), Chunk("00dc", {3})}),
            Chunk("idx1", {})});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  return tree;
}

TEST(FindNode, ByIdOrListTypeInBothDirectionsWithWrap) {
  const riff::ChunkTree tree = AviTree();
  // Eight nodes in the order of the layout comment, so each expected index names one chunk.
  ASSERT_EQ(tree.size(), 8u);
  const auto F = search::Direction::kForward;
  const auto B = search::Direction::kBackward;
  // A start of -1 means no selection: forward begins at the first node, backward at the last.
  // Otherwise the start node is passed over and checked only after the wrap, so "LIST" from 1
  // finds 3 and a lone "idx1" from 7 comes back to 7.
  const struct {
    const char* name;
    const char* id;
    int32_t start;
    search::Direction direction;
    int32_t found;  // -1: none
  } cases[] = {
      {"from nothing selected", "00dc", -1, F, 4},
      {"the next one", "00dc", 4, F, 6},
      {"wraps to the first", "00dc", 6, F, 4},
      {"backward from the last", "00dc", -1, B, 6},
      {"backward wraps", "00dc", 4, B, 6},
      {"a list type", "movi", -1, F, 3},
      {"an id shorter than four gets blanks", "AVI", -1, F, 0},
      {"LIST itself", "LIST", 1, F, 3},
      {"a lone match is found again from itself", "idx1", 7, F, 7},
      {"case counts", "IDX1", -1, F, -1},
      {"absent", "junk", -1, F, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    search::Control control;
    // IdQuery pads ids shorter than four with blanks, so "AVI" matches the form type of node 0.
    // Ids compare case-sensitively, as "IDX1" shows.
    const auto query = search::IdQuery(c.id);
    ASSERT_TRUE(query);
    const search::NodeFound found =
        search::FindNode(tree, nullptr, *query, c.start, c.direction, control);
    EXPECT_EQ(found.outcome, c.found < 0 ? search::Outcome::kNotFound : search::Outcome::kFound);
    EXPECT_EQ(found.node, c.found);
  }
}

TEST(FindNode, ByTextInNodeTextsAndDescriptionNames) {
  const riff::ChunkTree tree = AviTree();
  descriptions::DescriptionTables defs;
  // Registers a description keyed by the lowered list type of movi; its text holds the names
  // "Movie Data" and "Audio Block" that a text query can match.
  testing_support::AddDescription(defs, "Movie Data\n\n01wb\tAudio Block\nu32\tFrames\n",
                                  riff::LowerListType(riff::MakeFourCC('m', 'o', 'v', 'i')));
  const struct {
    const char* name;
    const char* text;
    int32_t found;
  } cases[] = {
      {"part of an id, any case", "DC", 4},       {"part of the bracketed list type", "(movi", 3},
      {"a chunk's description name", "audio", 5}, {"a list's description name", "movie data", 3},
      {"in no text and no name", "zzz", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    search::Control control;
    // A text query matches any part of a node's text, including the bracketed list type, or of its
    // description name, ignoring case; "DC" finds the first 00dc at 4.
    const auto found = search::FindNode(tree, &defs, *search::TextQuery(c.text), -1,
                                        search::Direction::kForward, control);
    EXPECT_EQ(found.node, c.found);
  }
}

TEST(FindNode, TheErrorNodeNeverMatchesAndACancelStops) {
  const Bytes file = List("RIFF", "WAVE", {Chunk("data", {}, 100)});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  ASSERT_GE(tree.errorIndex(), 0);
  search::Control control;
  // The walk ends with an error node, yet a text search for "error" still finds nothing.
  EXPECT_EQ(search::FindNode(tree, nullptr, *search::TextQuery("error"), -1,
                             search::Direction::kForward, control)
                .outcome,
            search::Outcome::kNotFound);
  // With cancel set beforehand, even a query that the RIFF node would match returns kCancelled.
  control.cancel = true;
  EXPECT_EQ(search::FindNode(tree, nullptr, *search::TextQuery("RIFF"), -1,
                             search::Direction::kForward, control)
                .outcome,
            search::Outcome::kCancelled);
}

TEST(IdQuery, OneToFourCharacters) {
  // IdQuery accepts one to four characters, and TextQuery refuses an empty text.
  EXPECT_FALSE(search::IdQuery(""));
  EXPECT_FALSE(search::IdQuery("abcde"));
  EXPECT_EQ(search::IdQuery("fmt")->code, riff::MakeFourCC('f', 'm', 't', ' '));
  EXPECT_FALSE(search::TextQuery(""));
}

}  // namespace
