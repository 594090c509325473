#include "search/byte_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace search {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

uint64_t ReadLe(const uint8_t* p, size_t width) {
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

template <typename Float>
std::string FloatText(Float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace

std::string HexPairs(const uint8_t* bytes, size_t count) {
  std::string out;
  if (count == 0) return out;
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

std::string CursorValues(const uint8_t* bytes, size_t count) {
  std::string out;
  const auto add = [&out](const char* name, const std::string& value) {
    if (!out.empty()) out += "  ";
    out += name;
    out += ' ';
    out += value;
  };
  if (count >= 1) {
    add("u8", std::to_string(bytes[0]));
    add("s8", std::to_string(static_cast<int8_t>(bytes[0])));
  }
  if (count >= 2) {
    const auto v = static_cast<uint16_t>(ReadLe(bytes, 2));
    add("u16", std::to_string(v));
    add("s16", std::to_string(static_cast<int16_t>(v)));
  }
  if (count >= 4) {
    const auto v = static_cast<uint32_t>(ReadLe(bytes, 4));
    add("u32", std::to_string(v));
    add("s32", std::to_string(static_cast<int32_t>(v)));
  }
  if (count >= 8) add("u64", std::to_string(ReadLe(bytes, 8)));
  if (count >= 4) {
    float f;
    const auto v = static_cast<uint32_t>(ReadLe(bytes, 4));
    std::memcpy(&f, &v, 4);
    add("f32", FloatText(f));
  }
  if (count >= 8) {
    double d;
    const uint64_t v = ReadLe(bytes, 8);
    std::memcpy(&d, &v, 8);
    add("f64", FloatText(d));
  }
  if (count >= 1) {
    std::string text = "\"";
    for (size_t i = 0; i < std::min<size_t>(count, 4); ++i)
      text.push_back(bytes[i] >= 0x20 && bytes[i] <= 0x7E ? static_cast<char>(bytes[i]) : '.');
    add("text", text + "\"");
  }
  return out;
}

}  // namespace search
