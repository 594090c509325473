/*
 * Turns raw bytes from a file into UTF-8 display text. Bytes that already form valid UTF-8 are
 * kept unchanged; any other string is read wholly as Windows-1252 and re-encoded. ControlsEscaped
 * then makes C0, DEL and C1 control characters visible as escapes. Utf8Length is the one
 * validator, and IsValidUtf8 steps through a string with it.
 */
#include "inspector/display_text.h"

#include <cstdint>

namespace inspector {
namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; the five bytes it leaves undefined
// keep their own value, as Windows maps them.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Returns the length of the valid UTF-8 sequence at `i`, or 0 when it is invalid. The caller must
// keep i below the size.
size_t Utf8Length(std::string_view text, size_t i) {
  const auto c = static_cast<uint8_t>(text[i]);
  if (c < 0x80) return 1;
  size_t extra;
  uint32_t cp;
  // 0xC0 and 0xC1 are left out because they only begin overlong two-byte forms; leads above 0xF4
  // would pass U+10FFFF.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // `extra` more bytes must follow `i`. For example, E2 82 at the end of the text is cut short and
  // fails.
  if (text.size() - i <= extra) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const auto cc = static_cast<uint8_t>(text[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (cc & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, so it is an overlong form and is rejected.
  const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  // UTF-16 surrogate halves are rejected even when well formed.
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return extra + 1;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8Length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string ToDisplayText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Cp1252ToUtf8(bytes);
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // Only a hint; characters at U+0800 and above take three bytes and grow the string.
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto c = static_cast<uint8_t>(ch);
    // Bytes outside 0x80..0x9F keep their own value as the code point, which is how Windows-1252
    // matches Latin-1 there.
    AppendUtf8(out, c >= 0x80 && c <= 0x9F ? kCp1252High[c - 0x80] : static_cast<char32_t>(c));
  }
  return out;
}

std::string ControlsEscaped(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    // U+0080..U+009F are 0xC2 followed by 0x80..0x9F.
    const bool c1 = c == 0xC2 && i + 1 < utf8.size() && static_cast<uint8_t>(utf8[i + 1]) >= 0x80 &&
                    static_cast<uint8_t>(utf8[i + 1]) <= 0x9F;
    if (c1) {
      // The pre-increment consumes the second byte so the loop does not copy it.
      const auto code = static_cast<uint8_t>(utf8[++i]);
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 0xF];
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      // Other bytes, including every byte of other multibyte sequences, are copied unchanged.
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace inspector
