// The waveform's numbers on WAV files made by sox, against those numpy reads from the
// same files (real/expected_peaks.py), and marks added by hand against sndfile-info.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "preview/peaks.h"
#include "preview/wave_source.h"
#include "riff/file_source.h"
#include "riff/walk.h"

namespace {

// When the file cannot be opened, file stays null, the tree empty and wave unset.
struct Opened {
  std::unique_ptr<riff::FileSource> file;
  riff::ChunkTree tree;
  std::optional<preview::WaveSource> wave;
};

Opened Open(const std::string& name) {
  Opened out;
  out.file = riff::FileSource::Open(std::string(TAVREL_PREVIEW_REAL_DIR) + name);
  if (!out.file) return out;
  riff::WalkFile(*out.file, out.file->Size(), out.tree);
  // Nodes are tried in index order and the loop stops at the first that FindWaveSource accepts, so
  // only that one is kept.
  for (int32_t i = 0; i < int32_t(out.tree.size()) && !out.wave; ++i)
    out.wave = preview::FindWaveSource(out.tree, *out.file, i);
  return out;
}

TEST(RealWaves, PeaksAgreeWithNumpy) {
  std::ifstream expected(std::string(TAVREL_PREVIEW_REAL_DIR) + "expected_peaks.txt");
  ASSERT_TRUE(expected);
  std::map<std::string, preview::Peaks> computed;
  std::string line;
  int lines = 0;
  while (std::getline(expected, line)) {
    std::istringstream fields(line);
    std::string name;
    uint32_t channel = 0, span = 0;
    double min = 0, max = 0;
    // Each line names a file, channel, span, minimum and maximum; a file's 16 spans are computed
    // once, on the first line naming it, and reused for its later lines.
    fields >> name >> channel >> span >> min >> max;
    SCOPED_TRACE(line);
    if (!computed.count(name)) {
      Opened opened = Open(name);
      ASSERT_TRUE(opened.wave);
      ASSERT_TRUE(opened.wave->format.format) << opened.wave->format.refusal;
      preview::PeakRequest request;
      request.dataOffset = opened.wave->dataOffset;
      request.dataBytes = opened.wave->dataBytes;
      request.format = *opened.wave->format.format;
      request.spans = 16;
      computed[name] = preview::ComputePeaks(*opened.file, request);
      ASSERT_TRUE(computed[name].complete);
    }
    const preview::Peaks& peaks = computed[name];
    ASSERT_LT(channel, peaks.channels);
    // Exact equality, not a tolerance: the peaks must match numpy's values bit for bit.
    EXPECT_EQ(peaks.Min(channel, span), min);
    EXPECT_EQ(peaks.Max(channel, span), max);
    ++lines;
  }
  // Seven files with ten channels between them, each channel having 16 lines.
  EXPECT_EQ(computed.size(), 7u);
  EXPECT_EQ(lines, 16 * 10);  // 16 spans of 10 channels in all
}

TEST(RealWaves, MarksAsSndfileInfoReadsThem) {
  const Opened opened = Open("s16_marks.wav");
  ASSERT_TRUE(opened.wave);
  ASSERT_EQ(opened.wave->cues.size(), 2u);
  EXPECT_EQ(opened.wave->cues[0].frame, 500u);
  EXPECT_EQ(opened.wave->cues[0].name, "attack");
  EXPECT_EQ(opened.wave->cues[1].frame, 1500u);
  EXPECT_EQ(opened.wave->cues[1].name, "release");
  ASSERT_EQ(opened.wave->loops.size(), 1u);
  EXPECT_EQ(opened.wave->loops[0].start, 200u);
  EXPECT_EQ(opened.wave->loops[0].end, 999u);
}

}  // namespace
