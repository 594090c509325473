#include "inspector/field_decoder.h"

#include <algorithm>
#include <cstring>

#include "inspector/display_text.h"
#include "inspector/number_text.h"

namespace inspector {
namespace {

constexpr uint32_t kTextLimit = 255;

uint64_t Le(const uint8_t* b, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

// The bytes a field consumes from the running count: its size shifted right, the size
// read as a signed 8-bit number for the number types as the format has always done.
// A text field's size of 128 or more counts as its unsigned value (16 to 31 bytes).
uint32_t CountedBytes(char type, uint8_t size) {
  if (type == 'a') return uint32_t(size) >> 3;
  return uint32_t(int32_t(int8_t(size)) >> 3);
}

}  // namespace

std::optional<std::string> NumberText(char type, uint8_t size, const uint8_t* bytes,
                                      std::string_view decimalSeparator) {
  const int width = size == 8 || size == 16 || size == 32 || size == 64 ? size / 8 : 0;
  if (width == 0) return std::nullopt;
  const uint64_t v = Le(bytes, width);
  switch (type) {
    case 'b':
      if (width == 8) break;
      return v != 0 ? "True" : "False";
    case 's':
      if (width == 1) return std::to_string(int8_t(v));
      if (width == 2) return std::to_string(int16_t(v));
      if (width == 4) return std::to_string(int32_t(v));
      break;
    case 'u':
      if (width == 8) break;
      return std::to_string(v);
    case 'x':
      return IntToHex(v, width * 2);
    case 'f':
      if (width == 4) {
        float f;
        std::memcpy(&f, bytes, 4);
        return FloatToStrF(f, 7, 7, decimalSeparator);
      }
      if (width == 8) {
        double d;
        std::memcpy(&d, bytes, 8);
        return FloatToStrF(d, 15, 15, decimalSeparator);
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::string TextFieldText(uint8_t n, const uint8_t* bytes, size_t count) {
  std::string text;
  if (n == 0) {
    const auto* nul = static_cast<const uint8_t*>(std::memchr(bytes, 0, count));
    text.assign(reinterpret_cast<const char*>(bytes), nul ? size_t(nul - bytes) : count);
  } else {
    // n + 1 bytes (not n), a NUL among them shown as a space.
    text.assign(reinterpret_cast<const char*>(bytes), std::min(size_t(n) + 1, count));
    std::replace(text.begin(), text.end(), '\0', ' ');
  }
  return ToDisplayText(text);
}

std::vector<FieldItem> DecodeFields(riff::ByteSource& source, uint64_t dataOffset,
                                    const descriptions::DescriptionTables& tables,
                                    const descriptions::ChunkDef& chunk, uint32_t chunkSize,
                                    std::string_view decimalSeparator) {
  std::vector<FieldItem> items;
  uint32_t count = 0;
  uint32_t limit = chunkSize;
  uint64_t pos = dataOffset;
  uint8_t buffer[kTextLimit + 1];

  for (uint32_t i = 0; i < chunk.fieldCount; ++i) {
    const descriptions::FieldDef field = tables.Field(chunk, i);
    FieldItem item;
    item.name = ToDisplayText(tables.TextAt(field.nameOfs));
    if (field.type == 'a') {
      limit = std::min(limit, kTextLimit);
      const size_t read = source.ReadAt(pos, buffer, limit);
      pos += limit;
      item.value = TextFieldText(field.size, buffer, read);
    } else {
      const uint32_t width = CountedBytes(field.type, field.size);
      std::memset(buffer, 0, sizeof buffer);
      if (width <= 8) {
        source.ReadAt(pos, buffer, width);
        pos += width;
        item.value = NumberText(field.type, field.size, buffer, decimalSeparator);
      }
    }
    items.push_back(std::move(item));
    count += CountedBytes(field.type, field.size);
    if (count >= limit) break;
  }
  return items;
}

}  // namespace inspector
