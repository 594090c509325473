// The waveform of a SoundFont bank's sample pool: the smpl chunk of its sdta list as 16-bit
// mono samples, each sample header (shdr) of the pdta list marked on it: its name at its
// start, its range as a segment, its loop.
#pragma once

#include <optional>

#include "preview/wave_source.h"

namespace preview {

// The waveform source of `node` when it is the smpl chunk in a SoundFont's sdta list.
std::optional<WaveSource> FindSoundFontSource(const riff::ChunkTree& tree, riff::ByteSource& file,
                                              int32_t node);

}  // namespace preview
