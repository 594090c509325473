#include "dump/escape.h"

#include <cstdint>

namespace dump {
namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

// The lead byte of U+0080..U+00BF in UTF-8; U+0080..U+009F follow it with 0x80..0x9F.
constexpr uint8_t kC1Lead = 0xC2;

bool NeedsCare(uint8_t c, Escape escape) {
  if (c < 0x20 || c == 0x7F || c == kC1Lead) return true;
  return escape == Escape::kJson && (c == '"' || c == '\\');
}

void PutCodePoint(OutBuffer& out, uint8_t code, Escape escape) {
  const char* hex = escape == Escape::kJson ? kHexLower : kHexUpper;
  if (escape == Escape::kTerminal && code < 0x80) {
    const char text[] = {'\\', 'x', hex[code >> 4], hex[code & 0xF]};
    out.Append(std::string_view(text, sizeof text));
  } else {
    const char text[] = {'\\', 'u', '0', '0', hex[code >> 4], hex[code & 0xF]};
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

}  // namespace

void AppendEscaped(OutBuffer& out, std::string_view text, Escape escape) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = uint8_t(text[i]);
    if (!NeedsCare(c, escape)) continue;
    if (c == kC1Lead) {
      const bool c1 =
          i + 1 < text.size() && uint8_t(text[i + 1]) >= 0x80 && uint8_t(text[i + 1]) <= 0x9F;
      if (!c1) continue;  // U+00A0..U+00BF, printable (a lone lead byte is left as it is)
      out.Append(text.substr(start, i - start));
      PutCodePoint(out, uint8_t(text[i + 1]), escape);
      start = ++i + 1;
      continue;
    }
    out.Append(text.substr(start, i - start));
    if (c == '"' || c == '\\') {
      out.Put('\\');
      out.Put(char(c));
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

}  // namespace dump
