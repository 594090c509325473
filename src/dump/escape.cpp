#include "dump/escape.h"

#include <cstdint>

#include "inspector/display_text.h"

namespace dump {
namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

// Lead bytes of the characters escaped above U+007F: U+0080..U+00BF (C1 among them),
// U+0600..U+063F (U+061C), U+2000..U+207F (U+200E.., U+2028.., U+202A.., U+2066..).
constexpr uint8_t kC1Lead = 0xC2;
constexpr uint8_t kArabicLead = 0xD8;
constexpr uint8_t kPunctuationLead = 0xE2;

bool NeedsCare(uint8_t c, Escape escape) {
  if (c < 0x20 || c == 0x7F || c == kC1Lead || c == kArabicLead || c == kPunctuationLead)
    return true;
  return escape == Escape::kJson && (c == '"' || c == '\\');
}

// The code point of an escaped character that starts at text[i], and its length in
// bytes; 0 when the character there is written as it is.
uint32_t EscapedAt(std::string_view text, size_t i, size_t& length) {
  const auto c = static_cast<uint8_t>(text[i]);
  const auto at = [&](size_t k) {
    return i + k < text.size() ? static_cast<uint8_t>(text[i + k]) : 0;
  };
  if (c == kC1Lead && at(1) >= 0x80 && at(1) <= 0x9F) {
    length = 2;
    return at(1);
  }
  if (c == kArabicLead && at(1) == 0x9C) {
    length = 2;
    return 0x061C;
  }
  if (c == kPunctuationLead && (at(1) == 0x80 || at(1) == 0x81) && (at(2) & 0xC0) == 0x80) {
    const uint32_t cp = 0x2000 | static_cast<uint32_t>(at(1) & 0x3F) << 6 | (at(2) & 0x3F);
    if (cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
        (cp >= 0x2066 && cp <= 0x2069)) {
      length = 3;
      return cp;
    }
  }
  return 0;
}

void PutCodePoint(OutBuffer& out, uint32_t code, Escape escape) {
  const char* hex = escape == Escape::kJson ? kHexLower : kHexUpper;
  if (escape == Escape::kTerminal && code < 0x80) {
    const char text[] = {'\\', 'x', hex[code >> 4], hex[code & 0xF]};
    out.Append(std::string_view(text, sizeof text));
  } else {
    const char text[] = {
        '\\',           'u', hex[code >> 12 & 0xF], hex[code >> 8 & 0xF], hex[code >> 4 & 0xF],
        hex[code & 0xF]};
    out.Append(std::string_view(text, sizeof text));
  }
}

std::string Collect(std::string_view text, Escape escape, bool quoted) {
  std::string result;
  {
    OutBuffer out([&](std::string_view part) {
      result.append(part);
      return true;
    });
    if (quoted) out.Put('"');
    AppendEscaped(out, text, escape);
    if (quoted) out.Put('"');
    out.Flush();
  }
  return result;
}

// Bytes of any kind: valid UTF-8 runs escaped as `escape` says, each other byte through
// `putByte`; backslashes doubled where `doubleBackslash`.
template <typename PutByte>
std::string AnyBytes(std::string_view bytes, Escape escape, bool doubleBackslash, PutByte putByte) {
  std::string result;
  OutBuffer out([&](std::string_view part) {
    result.append(part);
    return true;
  });
  size_t i = 0;
  while (i < bytes.size()) {
    size_t run = i;
    while (run < bytes.size()) {
      const auto c = static_cast<uint8_t>(bytes[run]);
      if (c == '\\' && doubleBackslash) break;
      const size_t n = inspector::Utf8Length(bytes, run);
      if (n == 0) break;
      run += n;
    }
    AppendEscaped(out, bytes.substr(i, run - i), escape);
    if (run == bytes.size()) break;
    const auto c = static_cast<uint8_t>(bytes[run]);
    if (c == '\\' && doubleBackslash) {
      out.Append("\\\\");
    } else {
      putByte(out, c);
    }
    i = run + 1;
  }
  out.Flush();
  return result;
}

}  // namespace

void AppendEscaped(OutBuffer& out, std::string_view text, Escape escape) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (!NeedsCare(c, escape)) continue;
    if (c >= 0x80) {
      size_t length = 0;
      const uint32_t cp = EscapedAt(text, i, length);
      if (cp == 0) continue;  // printable (a lone lead byte is left as it is)
      out.Append(text.substr(start, i - start));
      PutCodePoint(out, cp, escape);
      i += length - 1;
      start = i + 1;
      continue;
    }
    out.Append(text.substr(start, i - start));
    if (c == '"' || c == '\\') {
      out.Put('\\');
      out.Put(static_cast<char>(c));
    } else {
      PutCodePoint(out, c, escape);
    }
    start = i + 1;
  }
  out.Append(text.substr(start));
}

std::string Escaped(std::string_view text, Escape escape) {
  return Collect(text, escape, false);
}

std::string JsonString(std::string_view text) {
  return Collect(text, Escape::kJson, true);
}

std::string TerminalSafe(std::string_view text) {
  return Collect(text, Escape::kTerminal, false);
}

std::string TerminalName(std::string_view name) {
  return AnyBytes(name, Escape::kTerminal, true, [](OutBuffer& out, uint8_t byte) {
    const char text[] = {'\\', 'x', kHexUpper[byte >> 4], kHexUpper[byte & 0xF]};
    out.Append(std::string_view(text, sizeof text));
  });
}

std::string JsonFileKeys(std::string_view name) {
  std::string keys = ",\"file\":" + JsonName(name);
  if (!inspector::IsValidUtf8(name)) {
    keys += ",\"fileHex\":\"";
    for (const char c : name) {
      const auto byte = static_cast<uint8_t>(c);
      keys += kHexLower[byte >> 4];
      keys += kHexLower[byte & 0xF];
    }
    keys += '"';
  }
  return keys;
}

std::string JsonName(std::string_view name) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about "..." + a temporary.
  std::string text(1, '"');
  text += AnyBytes(name, Escape::kJson, false, [](OutBuffer& out, uint8_t byte) {
    const char code[] = {'\\', 'u', 'd', 'c', kHexLower[byte >> 4], kHexLower[byte & 0xF]};
    out.Append(std::string_view(code, sizeof code));
  });
  text += '"';
  return text;
}

std::string TerminalBytes(std::string_view bytes) {
  return AnyBytes(bytes, Escape::kTerminal, false, [](OutBuffer& out, uint8_t byte) {
    const char text[] = {'\\', 'x', kHexUpper[byte >> 4], kHexUpper[byte & 0xF]};
    out.Append(std::string_view(text, sizeof text));
  });
}

}  // namespace dump
