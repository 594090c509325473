/*
 * Formats bytes as upper-case hex pairs separated by blanks, or as printable text with backslash
 * escapes.
 */
#include "search/byte_text.h"

namespace search {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string HexPairs(const uint8_t* bytes, size_t count) {
  std::string out;
  if (count == 0) return out;
  // Three characters per byte less the trailing blank: 4 bytes give 11 characters, with the blanks
  // filled in beforehand.
  out.resize(count * 3 - 1, ' ');
  for (size_t i = 0; i < count; ++i) {
    out[i * 3] = kHex[bytes[i] >> 4];
    out[i * 3 + 1] = kHex[bytes[i] & 0xF];
  }
  return out;
}

std::string EscapedBytes(const uint8_t* bytes, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (b == '\\') {
      out += "\\\\";
    } else if (b >= 0x20 && b < 0x7F) {
      out.push_back(static_cast<char>(b));
    } else {
      out += {'\\', 'x', kHex[b >> 4], kHex[b & 0xF]};
    }
  }
  return out;
}

}  // namespace search
