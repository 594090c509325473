// Real files cut at every byte, opened as the window and tavrel-dump open them: every
// problem lies within the cut file, they come in the order of their offsets, a cut file
// has an error, and the whole file has none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "inspector/open_riff.h"
#include "support/temp_dir.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CutSweep, ProblemsStayInTheFileAndACutIsAnError) {
  const struct {
    std::string path;
    size_t step;  // every byte of the small files; of the larger, every few
  } files[] = {
      {std::string(TAVREL_SAMPLES_DIR) + "tone.wav", 7},
      {std::string(TAVREL_REAL_DIR) + "mp2.avi", 1},
      {std::string(TAVREL_REAL_DIR) + "gifanim.webp", 1},
  };
  testing_support::TempDir dir;
  const std::string cutPath = dir.dir() + "cut";
  for (const auto& f : files) {
    const std::string whole = Slurp(f.path);
    ASSERT_FALSE(whole.empty()) << f.path;
    for (size_t size = 12; size <= whole.size();
         size += size + f.step > whole.size() ? 1 : f.step) {
      SCOPED_TRACE(f.path + " cut to " + std::to_string(size));
      std::ofstream(cutPath, std::ios::binary | std::ios::trunc) << whole.substr(0, size);
      descriptions::DescriptionTables tables;
      const inspector::OpenedRiff opened = inspector::OpenRiff(cutPath, TAVREL_RLD_DIR, tables);
      ASSERT_EQ(opened.outcome, inspector::OpenOutcome::kShown);
      uint64_t last = 0;
      for (const riff::Problem& p : opened.tree.problems()) {
        EXPECT_LE(p.offset, size) << p.text;
        EXPECT_GE(p.offset, last) << p.text;
        last = p.offset;
      }
      EXPECT_EQ(riff::HasError(opened.tree.problems()), size < whole.size());
      if (size == whole.size()) {
        EXPECT_TRUE(opened.tree.problems().empty());
      }
    }
  }
}

}  // namespace
