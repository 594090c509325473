// The waveform's numbers: the least and greatest sample of each channel in each of a
// fixed number of spans of frames, read from the file in blocks, never all at once.
// Integer samples are scaled to -1..1 (a 16-bit -32768 is -1.0); float samples are as
// stored, NaN skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/wave_format.h"
#include "riff/byte_source.h"
#include "search/search_control.h"

namespace preview {

struct PeakRequest {
  uint64_t dataOffset = 0;  // file offset of the first sample
  uint64_t dataBytes = 0;   // bytes of samples the file holds
  WaveFormat format;
  uint32_t spans = 4096;     // spans wanted; fewer when there are fewer frames
  uint32_t maxChannels = 8;  // channels past these are not read
};

struct Peaks {
  uint64_t frames = 0;
  uint32_t spans = 0;
  uint32_t channels = 0;  // the channels read: at most the request's maxChannels
  // Per channel, per span; a span without a number sample holds min > max.
  std::vector<double> min, max;
  bool complete = false;  // false: cancelled, or the file gave fewer bytes than asked

  double Min(uint32_t channel, uint32_t span) const { return min[size_t{channel} * spans + span]; }
  double Max(uint32_t channel, uint32_t span) const { return max[size_t{channel} * spans + span]; }
  // The span that holds frame `frame`, and the first frame of a span.
  uint32_t SpanOf(uint64_t frame) const;
  uint64_t FirstFrame(uint32_t span) const;
};

// Reads the samples of `request`; `control` counts the bytes read and may stop the work.
Peaks ComputePeaks(riff::ByteSource& source, const PeakRequest& request,
                   search::Control* control = nullptr);

}  // namespace preview
