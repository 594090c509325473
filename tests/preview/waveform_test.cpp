// The waveform's core: formats read or refused, peaks per span for every sample type,
// reads that end early or are cancelled, and the marks read beside a WAVE's data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "preview/peaks.h"
#include "preview/soundfont_source.h"
#include "preview/wave_format.h"
#include "preview/wave_source.h"
#include "riff/walk.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;
using preview::SampleType;

// A format chunk's data: tag, channels, rate, bytes per second, block align, bits.
Bytes Fmt(uint16_t tag, uint16_t channels, uint16_t bits, uint16_t blockAlign = 0) {
  // Left at zero, block align is channels * bits / 8, so 2 channels of 16 bits give 4; the 12-bit
  // case passes 2 because 12 / 8 truncates to 1, and 6 makes a block align that does not fit.
  if (blockAlign == 0) blockAlign = uint16_t(channels * bits / 8);
  return Cat({Le16(tag), Le16(channels), Le32(8000), Le32(8000u * blockAlign), Le16(blockAlign),
              Le16(bits)});
}

// The extensible form of a format: 22 more bytes, the subformat's tag in the GUID.
Bytes Extensible(uint16_t subTag, uint16_t channels, uint16_t bits, uint8_t last = 0x71) {
  // The GUID bytes after the subformat tag; any `last` but 0x71 turns the GUID into one of another
  // kind, which the foreign-GUID case relies on.
  const Bytes tail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, last};
  // cbSize 22 counts the valid bits (2), channel mask (4) and 16-byte GUID that follow it; the
  // GUID's first two bytes carry subTag.
  return Cat({Fmt(0xFFFE, channels, bits), Le16(22), Le16(bits), Le32(3), Le16(subTag), tail});
}

// A read format is checked only for its sample type and a refusal only for its exact text;
// presence is asserted first so an unexpected outcome prints the refusal.
TEST(WaveFormat, ReadsOrRefuses) {
  const struct {
    const char* name;
    Bytes fmt;
    std::optional<SampleType> type;
    const char* refusal;
  } cases[] = {
      {"8-bit PCM", Fmt(1, 1, 8), SampleType::kUnsigned8, ""},
      {"16-bit PCM", Fmt(1, 2, 16), SampleType::kSigned16, ""},
      {"24-bit PCM", Fmt(1, 2, 24), SampleType::kSigned24, ""},
      {"32-bit PCM", Fmt(1, 1, 32), SampleType::kSigned32, ""},
      {"32-bit float", Fmt(3, 1, 32), SampleType::kFloat32, ""},
      {"64-bit float", Fmt(3, 2, 64), SampleType::kFloat64, ""},
      {"extensible PCM", Extensible(1, 6, 24), SampleType::kSigned24, ""},
      {"extensible float", Extensible(3, 2, 32), SampleType::kFloat32, ""},
      {"MPEG Layer 3", Fmt(0x55, 2, 0), std::nullopt,
       "The samples are not PCM or float (format tag 0x0055): no waveform."},
      {"12-bit PCM", Fmt(1, 1, 12, 2), std::nullopt,
       "Samples of 12 bits are not drawn: PCM of 8, 16, 24 or 32 bits and float of 32 or 64 "
       "bits are."},
      {"extensible A-law", Extensible(6, 1, 8), std::nullopt,
       "The samples are not PCM or float (format tag 0x0006): no waveform."},
      {"extensible of a foreign GUID", Extensible(1, 1, 16, 0x72), std::nullopt,
       "The samples are not PCM or float (an extensible subformat of another kind): no "
       "waveform."},
      {"block align that does not fit", Fmt(1, 2, 16, 6), std::nullopt,
       "The block align (6) does not match 2 channels of 16 bits: no waveform."},
      {"no channels", Fmt(1, 0, 16, 2), std::nullopt, "The format has no channels."},
      {"too short", Bytes(14, 0), std::nullopt, "The format chunk is too short to read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A pointer and length are passed, so the 14-byte case tests the length check itself.
    const preview::FormatRead read = preview::ReadWaveFormat(c.fmt.data(), c.fmt.size());
    ASSERT_EQ(read.format.has_value(), c.type.has_value()) << read.refusal;
    if (c.type) {
      EXPECT_EQ(read.format->type, *c.type);
    } else {
      EXPECT_EQ(read.refusal, c.refusal);
    }
  }
}

// Samples of every type at their extremes: two spans of two frames, two channels.
TEST(Peaks, ScaleEachSampleType) {
  // The low 24 bits of v, least significant byte first, so negative values keep their two's
  // complement bytes.
  const auto le24 = [](int32_t v) { return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)}; };
  // The float's bytes are copied as the host holds them, which matches the file's little-endian
  // order only on a little-endian host.
  const auto f32 = [](float v) {
    Bytes out(4);
    std::memcpy(out.data(), &v, 4);
    return out;
  };
  const auto f64 = [](double v) {
    Bytes out(8);
    std::memcpy(out.data(), &v, 8);
    return out;
  };
  // Four frames per case: span 0 is frames 0 and 1, span 1 frames 2 and 3, and channel 0 takes the
  // even positions; for 8 bits, 0 maps to -1.0 and 255 to 127/128, and 64 and 192 in channel 1
  // give -0.5 and 0.5.
  const struct {
    const char* name;
    Bytes fmt;
    Bytes samples;                  // frames of left, right
    // Floats are not clamped (2.0 and 1e9 pass through), and the NaN beside -1.5 leaves both of
    // span 0's channel 0 peaks at -1.5.
    double min0, max0, min1, max1;  // channel 0 of span 0, channel 1 of span 1
  } cases[] = {
      {"8-bit PCM",
       Fmt(1, 2, 8),
       {0, 128, 255, 128, 128, 64, 128, 192},
       -1.0,
       127 / 128.0,
       -0.5,
       0.5},
      {"16-bit PCM", Fmt(1, 2, 16),
       Cat({Le16(0x8000), Le16(0), Le16(0x7FFF), Le16(0), Le16(0), Le16(0xC000), Le16(0),
            Le16(0x4000)}),
       -1.0, 32767 / 32768.0, -0.5, 0.5},
      {"24-bit PCM", Fmt(1, 2, 24),
       Cat({le24(-8388608), le24(0), le24(8388607), le24(0), le24(0), le24(-4194304), le24(0),
            le24(4194304)}),
       -1.0, 8388607 / 8388608.0, -0.5, 0.5},
      {"32-bit PCM", Fmt(1, 2, 32),
       Cat({Le32(0x80000000u), Le32(0), Le32(0x7FFFFFFF), Le32(0), Le32(0), Le32(0xC0000000u),
            Le32(0), Le32(0x40000000)}),
       -1.0, 2147483647 / 2147483648.0, -0.5, 0.5},
      {"32-bit float, NaN skipped", Fmt(3, 2, 32),
       Cat({f32(-1.5f), f32(0), f32(NAN), f32(0), f32(0), f32(-0.25f), f32(0), f32(2.0f)}), -1.5,
       -1.5, -0.25, 2.0},
      {"64-bit float", Fmt(3, 2, 64),
       Cat({f64(-0.125), f64(0), f64(0.75), f64(0), f64(0), f64(-1e-9), f64(0), f64(1e9)}), -0.125,
       0.75, -1e-9, 1e9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const preview::FormatRead read = preview::ReadWaveFormat(c.fmt.data(), c.fmt.size());
    ASSERT_TRUE(read.format);
    // Four bytes before the samples make dataOffset 4 matter: reading from the source's start
    // would shift every frame.
    const Bytes file = Cat({Raw("head"), c.samples});
    riff::MemorySource source(file);
    preview::PeakRequest request;
    request.dataOffset = 4;
    request.dataBytes = c.samples.size();
    request.format = *read.format;
    request.spans = 2;
    const preview::Peaks peaks = preview::ComputePeaks(source, request);
    ASSERT_TRUE(peaks.complete);
    // Eight samples in two channels give four frames for every sample type.
    EXPECT_EQ(peaks.frames, 4u);
    EXPECT_EQ(peaks.channels, 2u);
    EXPECT_EQ(peaks.Min(0, 0), c.min0);
    EXPECT_EQ(peaks.Max(0, 0), c.max0);
    EXPECT_EQ(peaks.Min(1, 1), c.min1);
    EXPECT_EQ(peaks.Max(1, 1), c.max1);
  }
}

// Frames over spans that do not divide evenly, read in blocks of many frames; compared
// with the least and greatest sample of each span found frame by frame.
TEST(Peaks, SpansAcrossBlocksAgreeWithEachFrame) {
  // 300001 frames do not divide by 7, so spans differ in length and some span edges fall inside a
  // block.
  const uint32_t frames = 300001;
  Bytes samples;
  std::vector<int16_t> values;
  for (uint32_t i = 0; i < frames; ++i) {
    const auto v = int16_t(std::lround(30000 * std::sin(i * 0.001) * std::cos(i * 0.0007)));
    values.push_back(v);
    const Bytes le = Le16(uint16_t(v));
    samples.insert(samples.end(), le.begin(), le.end());
  }
  riff::MemorySource source(samples);
  preview::PeakRequest request;
  request.dataBytes = samples.size() + 1;  // a cut last frame is left out
  const Bytes fmt = Fmt(1, 1, 16);
  request.format = *preview::ReadWaveFormat(fmt.data(), fmt.size()).format;
  request.spans = 7;
  const preview::Peaks peaks = preview::ComputePeaks(source, request);
  ASSERT_EQ(peaks.spans, 7u);
  for (uint32_t span = 0; span < 7; ++span) {
    SCOPED_TRACE(span);
    // A span begins at the ceiling of span * frames / 7: span 1 gives 300001 / 7 = 42857 remainder
    // 2, so it begins at frame 42858; span 7 ends exactly at 300001.
    const uint64_t from = uint64_t(span) * frames / 7 + (uint64_t(span) * frames % 7 != 0);
    const uint64_t to = uint64_t(span + 1) * frames / 7 + (uint64_t(span + 1) * frames % 7 != 0);
    EXPECT_EQ(peaks.FirstFrame(span), from);
    const auto [lo, hi] =
        std::minmax_element(values.begin() + long(from), values.begin() + long(to));
    // 16-bit samples are divided by 32768, as in ScaleEachSampleType.
    EXPECT_EQ(peaks.Min(0, span), *lo / 32768.0);
    EXPECT_EQ(peaks.Max(0, span), *hi / 32768.0);
  }
}

// 4000 bytes hold 1000 frames of 16-bit stereo, but frames reports the 10000 stated by dataBytes,
// with complete false; bytes 0x10 0x10 give the maximum 0x1010 / 32768.
TEST(Peaks, EndsEarlyWhenCancelledOrTheFileIsShort) {
  const Bytes samples(4000, 0x10);
  const Bytes fmt = Fmt(1, 2, 16);
  preview::PeakRequest request;
  request.format = *preview::ReadWaveFormat(fmt.data(), fmt.size()).format;
  request.dataBytes = 40000;  // more than the file holds
  riff::MemorySource source(samples);
  const preview::Peaks shortRead = preview::ComputePeaks(source, request);
  EXPECT_FALSE(shortRead.complete);
  EXPECT_EQ(shortRead.frames, 10000u);
  EXPECT_EQ(shortRead.Max(0, 0), 0x1010 / 32768.0);
  // Cancelled before the call: the result is incomplete and control.done stays 0.
  search::Control control;
  control.cancel = true;
  EXPECT_FALSE(preview::ComputePeaks(source, request, &control).complete);
  EXPECT_EQ(control.done.load(), 0u);
}

TEST(WaveSource, MarksBesideTheData) {
  // Cue 1 at 100 named by labl, cue 2 at 300 named only by ltxt, cue 3 at 50 unnamed;
  // a loop 10..20; playlist: cue 2 for 40 frames, cue 9 (missing) for 5.
  const auto cue = [](uint32_t id, uint32_t offset) {
    // Id, position, chunk id, chunk start, block start, sample offset; position and sample offset
    // carry the same value, so either could supply the frame.
    return Cat({Le32(id), Le32(offset), Raw("data"), Le32(0), Le32(0), Le32(offset)});
  };
  const Bytes cues = Cat({Le32(3), cue(1, 100), cue(2, 300), cue(3, 50)});
  // 28 zeroed header bytes, one loop and no sampler data, then a loop of id 7, type 0, start 10,
  // end 20; here the stored end 20 is reported as is.
  const Bytes smpl =
      Cat({Bytes(28, 0), Le32(1), Le32(0), Le32(7), Le32(0), Le32(10), Le32(20), Le32(0), Le32(0)});
  // Count 2, then cue id, length and repeats per segment; cue 9 has no point, so only cue 2's
  // segment survives, starting at its frame 300.
  const Bytes plst = Cat({Le32(2), Le32(2), Le32(40), Le32(1), Le32(9), Le32(5), Le32(1)});
  // Cue id 2, length 40, purpose, 8 zero bytes, then "verse" with its terminator: the only name
  // cue 2 has.
  const Bytes ltxt = Cat({Le32(2), Le32(40), Raw("rgn "), Bytes(8, 0), Raw("verse"), Bytes(1, 0)});
  const Bytes file = List(
      "RIFF", "WAVE",
      {Chunk("fmt ", Fmt(1, 1, 16)), Chunk("cue ", cues), Chunk("smpl", smpl), Chunk("plst", plst),
       List("LIST", "adtl",
            {Chunk("labl", Cat({Le32(1), Raw("intro"), Bytes(1, 0)})), Chunk("ltxt", ltxt)}),
       Chunk("data", Bytes(1000, 0))});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  // ParseChunks rather than WalkFile; the data chunk is the last node appended.
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  const int32_t data = int32_t(tree.size()) - 1;
  ASSERT_EQ(tree.Text(data), "data");
  const auto wave = preview::FindWaveSource(tree, source, data);
  ASSERT_TRUE(wave);
  ASSERT_TRUE(wave->format.format);
  // The data starts after the data chunk's 8-byte header.
  EXPECT_EQ(wave->dataOffset, tree.node(data).offset + 8);
  EXPECT_EQ(wave->dataBytes, 1000u);
  ASSERT_EQ(wave->cues.size(), 3u);
  EXPECT_EQ(wave->cues[0].frame, 100u);
  EXPECT_EQ(wave->cues[0].name, "intro");
  EXPECT_EQ(wave->cues[1].name, "verse");
  EXPECT_EQ(wave->cues[2].name, "");
  ASSERT_EQ(wave->loops.size(), 1u);
  EXPECT_EQ(wave->loops[0].start, 10u);
  EXPECT_EQ(wave->loops[0].end, 20u);
  ASSERT_EQ(wave->segments.size(), 1u);
  EXPECT_EQ(wave->segments[0].start, 300u);
  EXPECT_EQ(wave->segments[0].length, 40u);
  // Only the data chunk of a WAVE form has a waveform.
  EXPECT_FALSE(preview::FindWaveSource(tree, source, 1));
  EXPECT_FALSE(preview::FindWaveSource(tree, source, 0));
}

// A data chunk in an AVI form gives nothing, even beside a fmt; in a WAVE form without fmt a
// source comes back whose format holds the refusal.
TEST(WaveSource, OnlyWaveForms) {
  const Bytes avi = List("RIFF", "AVI ", {Chunk("fmt ", Fmt(1, 1, 16)), Chunk("data", {1, 2})});
  riff::MemorySource source(avi);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(avi.size()), tree);
  EXPECT_FALSE(preview::FindWaveSource(tree, source, 2));
  const Bytes noFmt = List("RIFF", "WAVE", {Chunk("data", {1, 2})});
  riff::MemorySource source2(noFmt);
  riff::ChunkTree tree2;
  riff::ParseChunks(source2, 0, int64_t(noFmt.size()), tree2);
  const auto wave = preview::FindWaveSource(tree2, source2, 1);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->format.refusal, "The form has no format chunk.");
}

// A SoundFont's sample pool: 16-bit mono, each sample header a named cue, a segment and
// a loop (whose end is the first sample after it); the terminal record left out.
TEST(SoundFontSource, SampleHeadersAsMarks) {
  // Each 46-byte record: a 20-byte name, start, end, loop start, loop end, rate 22050, pitch 60,
  // correction 0, link 0, type 1.
  const auto shdr = [](const char* name, uint32_t start, uint32_t end, uint32_t loopStart,
                       uint32_t loopEnd) {
    Bytes record = Raw(name);
    record.resize(20, 0);
    return Cat({record, Le32(start), Le32(end), Le32(loopStart), Le32(loopEnd), Le32(22050),
                Bytes{60, 0}, Le16(0), Le16(1)});
  };
  const Bytes file =
      List("RIFF", "sfbk",
           {List("LIST", "INFO", {Chunk("ifil", Cat({Le16(2), Le16(1)}))}),
            List("LIST", "sdta", {Chunk("smpl", Bytes(200, 0))}),
            List("LIST", "pdta",
                 {Chunk("shdr", Cat({shdr("Piano C4", 0, 40, 10, 30), shdr("Flute", 46, 90, 50, 50),
                                     shdr("EOS", 0, 0, 0, 0)}))})});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::WalkFile(source, file.size(), tree);
  int32_t smpl = -1;
  for (int32_t i = 0; i < int32_t(tree.size()); ++i)
    if (tree.Text(i) == "smpl") smpl = i;
  const auto wave = preview::FindSoundFontSource(tree, source, smpl);
  ASSERT_TRUE(wave);
  ASSERT_TRUE(wave->format.format);
  EXPECT_EQ(wave->format.format->type, SampleType::kSigned16);
  EXPECT_EQ(wave->format.format->channels, 1u);
  EXPECT_EQ(wave->format.format->sampleRate, 22050u);
  EXPECT_EQ(wave->dataBytes, 200u);
  // Three records, two cues: the terminal record gives none.
  ASSERT_EQ(wave->cues.size(), 2u);
  EXPECT_EQ(wave->cues[1].name, "Flute");
  EXPECT_EQ(wave->cues[1].frame, 46u);
  ASSERT_EQ(wave->segments.size(), 2u);
  // Flute's segment is end minus start, 90 - 46 = 44.
  EXPECT_EQ(wave->segments[1].length, 44u);
  ASSERT_EQ(wave->loops.size(), 1u);  // an empty loop is none
  // Flute's loop 50..50 is empty and dropped; Piano's 30 is the first sample after the loop, so
  // the reported end is 29.
  EXPECT_EQ(wave->loops[0].start, 10u);
  EXPECT_EQ(wave->loops[0].end, 29u);
  // The SoundFont's smpl is no WAVE data chunk, so FindWaveSource gives nothing for it.
  EXPECT_FALSE(preview::FindWaveSource(tree, source, smpl));
}

// A DLS collection's wave: its own fmt and data in LIST(wave), loops from its wsmp.
TEST(WaveSource, DlsWave) {
  // Size 20, unity note 60, fine tune and gain 0, options 0, one loop; then the loop record: size
  // 16, type 0, start 100, length 50, so the end is 100 + 50 - 1 = 149.
  const Bytes wsmp = Cat({Le32(20), Le16(60), Le16(0), Le32(0), Le32(0), Le32(1), Le32(16), Le32(0),
                          Le32(100), Le32(50)});
  // fmt, wsmp and data sit in LIST(wave) inside LIST(wvpl), not directly in the form.
  const Bytes file = List("RIFF", "DLS ",
                          {List("LIST", "wvpl",
                                {List("LIST", "wave",
                                      {Chunk("fmt ", Fmt(1, 1, 8)), Chunk("wsmp", wsmp),
                                       Chunk("data", Bytes(400, 128))})})});
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::WalkFile(source, file.size(), tree);
  const int32_t data = int32_t(tree.size()) - 1;
  ASSERT_EQ(tree.Text(data), "data");
  const auto wave = preview::FindWaveSource(tree, source, data);
  ASSERT_TRUE(wave);
  ASSERT_TRUE(wave->format.format);
  EXPECT_EQ(wave->format.format->type, SampleType::kUnsigned8);
  ASSERT_EQ(wave->loops.size(), 1u);
  EXPECT_EQ(wave->loops[0].start, 100u);
  EXPECT_EQ(wave->loops[0].end, 149u);
}

}  // namespace
