// The first eight bytes of a file decide whether it is shown.
#pragma once

#include <cstdint>
#include <string_view>

#include "riff/byte_source.h"

namespace riff {

enum class HeaderKind {
  kRiff,       // walk it ("RIFF", or the 64-bit "RF64" and "BW64")
  kTooShort,   // fewer than eight bytes: refused without a message
  kBigEndian,  // "RIFX"
  kNotRiff,    // anything else
};

struct FileHeader {
  HeaderKind kind = HeaderKind::kTooShort;
  uint32_t size = 0;  // as stored
};

FileHeader CheckHeader(ByteSource& source);

// The length of the top-level chunk sequence: the stored size, not made even, plus 8.
constexpr int64_t TopLevelLength(uint32_t storedSize) {
  return static_cast<int64_t>(storedSize) + 8;
}

// The error texts a user sees when a file is refused.
inline constexpr std::string_view kErrorOpeningFile = "Error opening file";
inline constexpr std::string_view kBigEndianNotSupported = "Big endian files are not supported";
inline constexpr std::string_view kNotRiffFile = "Not a RIFF file";
inline constexpr std::string_view kTooShortForRiff = "File too short to be a RIFF file";
inline constexpr std::string_view kErrorTitle = "Error";

}  // namespace riff
