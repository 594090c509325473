// Where a chunk holds a picture: a WebP frame (VP8, VP8L, with its ALPH, or an ANMF
// frame), an AVI video frame of an MJPEG or uncompressed DIB stream (by the stream's
// strf), an animated cursor's icon, or a palette. The picture is handed on as a file of
// its own that an image library reads (a WebP, JPEG, BMP, ICO or CUR file), after the
// checks of its size that its headers allow; a palette as its colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "riff/byte_source.h"
#include "riff/chunk_tree.h"

namespace preview {

// Pictures past these are refused before anything is decoded.
inline constexpr uint64_t kMaxImageBytes = 64ull << 20;
inline constexpr uint64_t kMaxImagePixels = 64ull << 20;  // 8192 x 8192
inline constexpr uint32_t kMaxImageSide = 16384;

struct ImageSource {
  // The image library's name of the file's format: "webp", "jpeg", "bmp", "ico", "cur";
  // empty for a palette or a refusal.
  std::string format;
  std::vector<uint8_t> file;       // the picture as a file of its own
  uint32_t width = 0, height = 0;  // as its headers state; 0 where they do not say
  std::vector<uint32_t> colours;   // a palette's entries, 0xAARRGGBB (alpha 0xFF)
  std::string caption;             // what it is: "VP8L frame, 16 x 16"
  std::string refusal;             // why there is no picture, when there is none
};

// The picture `node` holds; none when the node is no chunk of the kinds above.
std::optional<ImageSource> FindImageSource(const riff::ChunkTree& tree, riff::ByteSource& file,
                                           int32_t node);

}  // namespace preview
