// The shipped description library: each form, built from its public layout, opened as the
// viewer opens it with the library beside the program, against what it must show
// (golden/<sample>.txt, in tavrel-dump's text form).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "descriptions/rld_parser.h"
#include "dump/dump_writer.h"
#include "inspector/open_riff.h"
#include "support/forms.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;

std::string Show(const Bytes& file) {
  TempDir dir;
  descriptions::DescriptionTables tables;
  auto opened = inspector::OpenRiff(dir.Write("form.riff", file), TAVREL_RLD_DIR, tables);
  EXPECT_EQ(opened.outcome, inspector::OpenOutcome::kShown);
  if (!opened.file) return {};
  std::ostringstream out;
  dump::WriteDump(out, *opened.file, opened.tree, tables, {});
  return out.str();
}

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(TAVREL_GOLDEN_DIR) + name + ".txt");
  return {std::istreambuf_iterator<char>(in), {}};
}

const struct {
  const char* sample;
  Bytes (*form)();
} kForms[] = {
    {"tone.wav", WavForm},           {"clip.avi", AviForm},
    {"opendml.avi", OpenDmlForm},    {"animated.webp", WebpAnimatedForm},
    {"still.webp", WebpStillForm},   {"bank.sf2", SoundFontForm},
    {"spinner.ani", AconForm},       {"drums.dls", DlsForm},
    {"colours.pal", PalForm},        {"silence.rmi", RmidForm},
    {"truncated.wav", TruncatedWav},
};

TEST(Library, EachFormShowsItsDecodedFields) {
  for (const auto& f : kForms) {
    SCOPED_TRACE(f.sample);
    const std::string golden = Golden(f.sample);
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Show(f.form()), golden);
  }
}

// Groups whose entries a field counts stop there: the entries reserved after them (ffmpeg
// leaves room for thousands in indx) and the bytes that follow them (smpl's sampler data)
// are not shown as entries.
TEST(Library, CountedGroupsStopAtTheirCount) {
  const Bytes superIndex = Cat({Le16s({4}), Bytes{0, 0}, Le32s({1}), Raw("00dc"), Zeros(12),
                                Le32s({0x100, 0, 64, 3}), Zeros(32)});
  const Bytes chunkIndex = Cat({Le16s({2}), Bytes{0, 1}, Le32s({1}), Raw("00dc"),
                                Le32s({0x10, 0, 0}), Le32s({8, 5}), Zeros(8)});
  const Bytes sampler =
      Cat({Le32s({0, 0, 22675, 60, 0, 0, 0, 1, 4}), Le32s({1, 0, 10, 90, 0, 2}), Raw("data")});
  const struct {
    const char* name;
    Bytes file;
    const char* shown;
    const char* notShown;
  } kCases[] = {
      {"indx with reserved entries",
       List("RIFF", "AVI ",
            {List("LIST", "hdrl", {List("LIST", "strl", {Chunk("indx", superIndex)})})}),
       "Index 1: Duration = 3\n", "Index 2"},
      {"ix00 with a reserved entry",
       List("RIFF", "AVI ", {List("LIST", "movi", {Chunk("ix00", chunkIndex)})}),
       "Entry 1: Size = 5\n", "Entry 2"},
      {"smpl with sampler data", List("RIFF", "WAVE", {Chunk("smpl", sampler)}),
       "Loop 1: Play count (0: endless) = 2\n", "Loop 2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string shown = Show(c.file);
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(shown.find(c.notShown), std::string::npos) << shown;
  }
}

// Readings where the library once differed from the independent readers (sf2dump).
TEST(Library, ReadingsAsIndependentReadersGiveThem) {
  const struct {
    const char* name;
    Bytes file;
    const char* shown;
  } kCases[] = {
      {"SoundFont overridingRootKey of -1: the sample's own key",
       List("RIFF", "sfbk",
            {List("LIST", "pdta",
                  {Chunk("pgen", Cat({Le16s({58}), Bytes{0xFF, 0xFF}, Zeros(4)}))})}),
       "Generator 1: Amount = -1\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string shown = Show(c.file);
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
  }
}

TEST(Library, EveryShippedFileIsUsedByAForm) {
  std::string all;
  for (const auto& f : kForms) all += Golden(f.sample);
  for (const auto& entry : std::filesystem::directory_iterator(TAVREL_RLD_DIR)) {
    std::ifstream in(entry.path());
    std::string name;
    std::getline(in, name);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_NE(all.find("(" + name + ")"), std::string::npos);
  }
}

// Every line of every shipped description is read as meant: none is skipped as a mistake,
// ignored as unmatched, or left unread after the chunk table filled.
TEST(Library, EveryShippedLineIsRead) {
  using Kind = descriptions::LineNote::Kind;
  for (const auto& entry : std::filesystem::directory_iterator(TAVREL_RLD_DIR)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    descriptions::DescriptionTables tables;
    tables.defText.assign(text.begin(), text.end());
    tables.defText.push_back(0);
    bool extended = false;
    descriptions::ParseDescriptionBlock(
        tables, 0, uint32_t(text.size()), [&](const descriptions::LineNote& note) {
          if (note.kind == Kind::kDirective) extended = true;
          EXPECT_TRUE(note.kind != Kind::kMistake && note.kind != Kind::kIgnored &&
                      note.kind != Kind::kNotRead && note.kind != Kind::kWarning)
              << text.substr(note.offset, note.length) << ": " << note.detail;
        });
    // A file with fields says it is extended; the name-only list files need not.
    if (tables.numChunkDefs > 0) {
      EXPECT_TRUE(extended);
    }
  }
}

TEST(Library, SamplesAreTheForms) {
  for (const auto& f : kForms) {
    SCOPED_TRACE(f.sample);
    std::ifstream in(std::string(TAVREL_SAMPLES_DIR) + f.sample, std::ios::binary);
    const Bytes sample{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(sample, f.form());
  }
}

}  // namespace
