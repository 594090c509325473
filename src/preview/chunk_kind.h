// What a chunk is for, as the file map colours it: a list, a header that describes the
// data (format, stream, canvas), the data itself, an index, metadata, padding, or an id
// this code does not know. Chosen from the chunk id and the list type it stands in.
#pragma once

#include <cstdint>

namespace preview {

enum class ChunkKind : uint8_t {
  kNone,      // no chunk there
  kList,      // RIFF, LIST and the 64-bit RIFF forms
  kHeader,    // fmt, avih, strh, VP8X, anih, ifil, shdr ...
  kData,      // sample data, frames, images
  kIndex,     // idx1, indx, ix00..ix99
  kMetadata,  // cue points, texts, INFO, XMP, EXIF ...
  kPadding,   // JUNK, PAD, filler
  kUnknown,   // an id not known here
  kTrailing,  // bytes after the chunks that form no chunk
  kMissing,   // the part of a cut chunk that the file lacks
};
inline constexpr int kChunkKinds = 10;

// The kind of a chunk with `id`; `list` for containers, `parentType` the list type of the
// list it stands in (0 at the top level).
ChunkKind KindOf(uint32_t id, bool list, uint32_t parentType);

// The kind's name, as the map's tooltip and legend show it: "data", "index".
const char* KindName(ChunkKind kind);

}  // namespace preview
