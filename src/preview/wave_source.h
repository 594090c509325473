// What the waveform of a WAVE's data chunk needs from the file: where the samples lie,
// how they are stored (from the format chunk beside it), and the marks drawn over them:
// cue points named by their labl or ltxt, the sampler's loops, the playlist's segments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/wave_format.h"
#include "riff/byte_source.h"
#include "riff/chunk_tree.h"

namespace preview {

struct CuePoint {
  uint32_t id = 0;
  uint64_t frame = 0;  // the cue's sample offset
  std::string name;    // from labl, else ltxt; empty when neither names it
};

struct Loop {
  uint64_t start = 0, end = 0;  // frames, both in the loop
};

struct Segment {
  uint32_t cue = 0;
  uint64_t start = 0, length = 0;  // frames: the cue's position, the playlist's length
};

struct WaveSource {
  int32_t dataNode = -1;
  uint64_t dataOffset = 0;
  uint64_t dataBytes = 0;  // the bytes of the data chunk that the file holds
  FormatRead format;
  std::vector<CuePoint> cues;
  std::vector<Loop> loops;
  std::vector<Segment> segments;
};

// The waveform source of `node` when it is the data chunk of a WAVE, RF64 or BW64 form or
// of a DLS collection's LIST(wave); none for any other node. Marks and the format are read
// from the chunks beside it (a DLS wave's loops from its wsmp).
std::optional<WaveSource> FindWaveSource(const riff::ChunkTree& tree, riff::ByteSource& file,
                                         int32_t node);

}  // namespace preview
