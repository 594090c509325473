/*
 * Turns the bytes at the cursor into the values panel's rows. Integers and floats are put together
 * by Read in the chosen byte order. FOURCC and the three texts turn control bytes and bytes that
 * do not decode into \xNN through AppendEscapedByte and AppendCodePoint. The two times go through
 * IsoTime, which splits seconds into days and time of day and turns days into a date with
 * CivilFromDays. A row whose bytes are too few holds "n/a".
 */
#include "search/cursor_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace search {
namespace {

constexpr char kNone[] = "n/a";

// Builds the value most significant byte first. In big-endian order that is p[0]; in little-endian
// order the loop starts at p[width-1]. Bytes 01 02 of width 2 give 0x0102 big-endian and 0x0201
// little-endian.
uint64_t Read(const uint8_t* p, size_t width, bool bigEndian) {
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) {
    const size_t at = bigEndian ? i : width - 1 - i;
    v = (v << 8) | p[at];
  }
  return v;
}

template <typename Float>
std::string FloatText(Float value) {
  // The special values get fixed names. Every other value goes to to_chars without a format, which
  // gives the shortest text that reads back as the same value.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// Writes the high and the low nibble as upper-case hex digits, so byte 0x0A becomes "\x0A".
void AppendEscapedByte(std::string& out, uint8_t byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// A code point as UTF-8; controls (C0, DEL, C1) as \xNN of their value.
void AppendCodePoint(std::string& out, uint32_t cp) {
  // C0 (below 0x20), DEL and C1 (0x7F to 0x9F) are all below 0x100, so each such code point takes
  // the inner branch and is escaped as one byte.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
    if (cp <= 0xFF) return AppendEscapedByte(out, static_cast<uint8_t>(cp));
  }
  // A backslash is doubled so that it cannot be read as the start of an escape.
  if (cp == '\\') {
    out += "\\\\";
  } else if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Four bytes carry 21 bits: U+1F600 gives F0 9F 98 80.
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Latin1(const uint8_t* bytes, size_t count) {
  std::string out;
  // Each byte is its own code point. Bytes 0x80 to 0x9F come out escaped and 0xA0 to 0xFF as
  // two-byte UTF-8. A zero byte ends the text.
  for (size_t i = 0; i < count && bytes[i] != 0; ++i) AppendCodePoint(out, bytes[i]);
  return out;
}

// The length of the UTF-8 sequence at `p` (of at most `left` bytes) and its code point;
// 0 when it is not one (overlong, a surrogate, past U+10FFFF, cut off).
size_t DecodeUtf8(const uint8_t* p, size_t left, uint32_t& cp) {
  const uint8_t b = p[0];
  size_t length = 0;
  // `least` is the smallest code point that needs this length, so any smaller value is overlong:
  // C0 80 decodes to 0, which is below 0x80 and refused.
  uint32_t least = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    length = 2, cp = b & 0x1F, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3, cp = b & 0x0F, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4, cp = b & 0x07, least = 0x10000;
  } else {
    // A continuation byte (10xxxxxx) or a byte from 0xF8 up cannot start a sequence.
    return 0;
  }
  // A sequence that runs past the bytes given is refused rather than read beyond `left`.
  if (length > left) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
  return length;
}

std::string Utf8(const uint8_t* bytes, size_t count) {
  std::string out;
  // A byte that starts no valid sequence is escaped on its own, and decoding goes on at the next
  // byte, so one bad byte does not hide the valid text after it.
  for (size_t i = 0; i < count && bytes[i] != 0;) {
    uint32_t cp = 0;
    const size_t length = DecodeUtf8(bytes + i, count - i, cp);
    if (length == 0) {
      AppendEscapedByte(out, bytes[i]);
      ++i;
    } else {
      AppendCodePoint(out, cp);
      i += length;
    }
  }
  return out;
}

std::string Utf16(const uint8_t* bytes, size_t count, bool bigEndian) {
  std::string out;
  // Only whole 16-bit units are read, so an odd last byte is dropped. A zero unit ends the text.
  const size_t units = count / 2;
  for (size_t u = 0; u < units;) {
    const auto unit = static_cast<uint32_t>(Read(bytes + 2 * u, 2, bigEndian));
    if (unit == 0) break;
    // A high surrogate joins the next unit only when there is one and it is a low surrogate: D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && u + 1 < units) {
      const auto low = static_cast<uint32_t>(Read(bytes + 2 * u + 2, 2, bigEndian));
      if (low >= 0xDC00 && low < 0xE000) {
        AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        u += 2;
        continue;
      }
    }
    // A high surrogate without a fitting partner also lands here. It becomes U+FFFD and uses up
    // only its own unit, so the unit after it is read on its own.
    if (unit >= 0xD800 && unit < 0xE000) {
      AppendCodePoint(out, 0xFFFD);  // a lone half of a pair
    } else {
      AppendCodePoint(out, unit);
    }
    ++u;
  }
  return out;
}

// Days since 1970-01-01 as a civil date (proleptic Gregorian).
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  // Months are counted from March (mp 0 is March, hence +3 and -9), and January and February
  // belong to the next year. Eras are 146097 days, rounded down for negative counts. Days 0 gives
  // doe 135080, yoe 369, doy 306, mp 10, so the date is 1970-01-01.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

std::string IsoTime(int64_t seconds, uint32_t fraction, int digits) {
  // The division rounds down, so inDay stays in 0..86399 for negative times: seconds -1 gives days
  // -1 and inDay 86399, which is 1969-12-31T23:59:59.
  const int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
  const int64_t inDay = seconds - days * 86400;
  int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  // Only four-digit years are written; any other year gives an empty string.
  if (year < 1 || year > 9999) return {};
  char text[48];
  int n =
      std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld",
                    static_cast<long long>(year), month, day, static_cast<long long>(inDay / 3600),
                    static_cast<long long>(inDay / 60 % 60), static_cast<long long>(inDay % 60));
  std::string out(text, static_cast<size_t>(n));
  // The fraction is zero-padded to `digits`, then its trailing zeros are cut. Ticks 5000000 with 7
  // digits give ".5000000", then ".5". Because the fraction is not 0, some digit stays.
  if (fraction != 0 && digits > 0) {
    n = std::snprintf(text, sizeof text, ".%0*u", digits, fraction);
    std::string part(text, static_cast<size_t>(n));
    while (part.back() == '0') part.pop_back();
    out += part;
  }
  return out + "Z";
}

std::vector<CursorValue> CursorValueRows(const uint8_t* bytes, size_t count, bool bigEndian) {
  std::vector<CursorValue> rows;
  // Rows are added in a fixed order and none is left out, so the panel always gets the same names.
  // Missing bytes show as "n/a".
  const auto add = [&rows](const char* name, std::string value) {
    rows.push_back({name, std::move(value)});
  };
  const auto number = [&](const char* unsignedName, const char* signedName, size_t width) {
    if (count < width) {
      add(unsignedName, kNone);
      add(signedName, kNone);
      return;
    }
    const uint64_t v = Read(bytes, width, bigEndian);
    // Width 1 gives shift 56: byte FF reads as u8 255 and, after the two shifts, as s8 -1. Width 8
    // shifts by 0.
    const int shift = static_cast<int>(64 - 8 * width);
    // The top bit of the value as the sign: shifted up, then back down arithmetically.
    const auto s = static_cast<int64_t>(v << shift) >> shift;
    add(unsignedName, std::to_string(v));
    add(signedName, std::to_string(s));
  };
  number("u8", "s8", 1);
  number("u16", "s16", 2);
  number("u32", "s32", 4);
  number("u64", "s64", 8);
  if (count >= 4) {
    // The bits are read in the chosen order and then copied unchanged into the float by memcpy, so
    // the byte order picked decides the value.
    const auto v = static_cast<uint32_t>(Read(bytes, 4, bigEndian));
    float f;
    std::memcpy(&f, &v, 4);
    add("f32", FloatText(f));
  } else {
    add("f32", kNone);
  }
  if (count >= 8) {
    const uint64_t v = Read(bytes, 8, bigEndian);
    double d;
    std::memcpy(&d, &v, 8);
    add("f64", FloatText(d));
  } else {
    add("f64", kNone);
  }
  if (count >= 4) {
    std::string fourcc;
    for (size_t i = 0; i < 4; ++i) {
      // Printable ASCII stays as it is, a backslash is doubled, and every other byte is escaped:
      // "fmt " stays "fmt ", while 00 00 00 01 becomes four \x escapes.
      if (bytes[i] >= 0x20 && bytes[i] < 0x7F && bytes[i] != '\\') {
        fourcc += static_cast<char>(bytes[i]);
      } else if (bytes[i] == '\\') {
        fourcc += "\\\\";
      } else {
        AppendEscapedByte(fourcc, bytes[i]);
      }
    }
    add("FOURCC", "\"" + fourcc + "\"");
  } else {
    add("FOURCC", kNone);
  }
  // All three texts read the same prefix of at most kCursorTextBytes. With no bytes at all each
  // shows "n/a" rather than an empty quoted text.
  const size_t textBytes = std::min(count, kCursorTextBytes);
  const auto text = [&](const char* name, std::string value) {
    add(name, count == 0 ? std::string(kNone) : "\"" + value + "\"");
  };
  text("Latin-1", Latin1(bytes, textBytes));
  text("UTF-8", Utf8(bytes, textBytes));
  text("UTF-16", Utf16(bytes, textBytes, bigEndian));
  std::string filetime = kNone;
  if (count >= 8) {
    // Whole seconds are moved from 1601 to 1970, and the leftover 100 ns ticks become a 7-digit
    // fraction. Ticks near 2^64 give a year far past 9999, so IsoTime returns empty and the row
    // stays "n/a".
    const uint64_t ticks = Read(bytes, 8, bigEndian);
    constexpr int64_t kFrom1601 = 11644473600;  // seconds from 1601 to 1970
    const auto seconds = static_cast<int64_t>(ticks / 10000000) - kFrom1601;
    const std::string iso = IsoTime(seconds, static_cast<uint32_t>(ticks % 10000000), 7);
    if (!iso.empty()) filetime = iso;
  }
  add("FILETIME", filetime);
  // Four bytes are read as unsigned seconds, with no fraction.
  add("Unix time", count >= 4 ? IsoTime(static_cast<int64_t>(Read(bytes, 4, bigEndian))) : kNone);
  return rows;
}

}  // namespace search
