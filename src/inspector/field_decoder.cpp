#include "inspector/field_decoder.h"

#include <algorithm>
#include <cstring>

#include "inspector/display_text.h"
#include "inspector/ext_values.h"
#include "inspector/field_rows.h"
#include "inspector/number_text.h"

namespace inspector {

std::optional<std::string> NumberText(char type, uint8_t size, const uint8_t* bytes,
                                      std::string_view decimalSeparator) {
  const int width = size == 8 || size == 16 || size == 32 || size == 64 ? size / 8 : 0;
  if (width == 0) return std::nullopt;
  const uint64_t v = LittleEndian(bytes, static_cast<size_t>(width));
  switch (type) {
    case 'b':
      if (width == 8) break;
      return v != 0 ? "True" : "False";
    case 's':
      if (width == 1) return std::to_string(static_cast<int8_t>(v));
      if (width == 2) return std::to_string(static_cast<int16_t>(v));
      if (width == 4) return std::to_string(static_cast<int32_t>(v));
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

std::string TypeName(char letter, unsigned width) {
  // Appended rather than added up: GCC 12 at -O2 warns wrongly (-Wrestrict) about a
  // string added to a temporary one.
  std::string name(1, letter);
  name += std::to_string(width);
  return name;
}

std::string ClassicTypeName(char type, uint8_t size) {
  if (type == 'a') return "text";
  return TypeName(type, size);
}

TypedValue ClassicTypedValue(char type, uint8_t size, const uint8_t* bytes) {
  TypedValue typed;
  if (!NumberText(type, size, bytes, ".")) return typed;
  const int width = size / 8;
  const uint64_t v = LittleEndian(bytes, static_cast<size_t>(width));
  switch (type) {
    case 'b':
      typed.kind = TypedValue::Kind::kTruth;
      typed.bits = v;
      break;
    case 's':
      typed.kind = TypedValue::Kind::kSigned;
      typed.bits = width == 1 ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(v)))
                   : width == 2
                       ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(v)))
                       : static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v)));
      break;
    case 'f':
      typed.kind = TypedValue::Kind::kFloat;
      if (width == 4) {
        float f;
        std::memcpy(&f, bytes, 4);
        typed.number = f;
      } else {
        std::memcpy(&typed.number, bytes, 8);
      }
      break;
    default:  // 'u', 'x'
      typed.kind = TypedValue::Kind::kUnsigned;
      typed.bits = v;
      break;
  }
  return typed;
}

std::string TextFieldText(uint8_t n, const uint8_t* bytes, size_t count) {
  std::string text;
  if (n == 0) {
    const auto* nul = static_cast<const uint8_t*>(std::memchr(bytes, 0, count));
    text.assign(reinterpret_cast<const char*>(bytes),
                nul ? static_cast<size_t>(nul - bytes) : count);
  } else {
    // n + 1 bytes (not n), a NUL among them shown as a space.
    text.assign(reinterpret_cast<const char*>(bytes), std::min(static_cast<size_t>(n) + 1, count));
    std::replace(text.begin(), text.end(), '\0', ' ');
  }
  return ToDisplayText(text);
}

std::vector<FieldItem> DecodeFields(riff::ByteSource& source, uint64_t dataOffset,
                                    const descriptions::DescriptionTables& tables,
                                    const descriptions::ChunkDef& chunk, uint32_t chunkSize,
                                    std::string_view decimalSeparator) {
  const auto rows =
      MakeFieldRows(source, dataOffset, tables, chunk, chunkSize, std::string(decimalSeparator));
  std::vector<FieldItem> items;
  items.reserve(static_cast<size_t>(std::min<uint64_t>(rows->size(), 1u << 16)));
  for (uint64_t i = 0; i < rows->size(); ++i) items.push_back(rows->Row(i));
  return items;
}

}  // namespace inspector
