#include "inspector/ext_values.h"

#include <cstdio>
#include <cstring>

#include "inspector/display_text.h"
#include "inspector/field_decoder.h"
#include "inspector/field_rows.h"
#include "inspector/number_text.h"

namespace inspector {
namespace {

using descriptions::FieldKind;

uint64_t Mask(uint8_t bits) {
  return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

int64_t SignExtend(uint64_t raw, uint8_t bits) {
  if (bits > 0 && bits < 64 && (raw >> (bits - 1) & 1)) raw |= ~uint64_t(0) << bits;
  return int64_t(raw);
}

std::string UpToNul(const uint8_t* bytes, size_t count) {
  const auto* nul = static_cast<const uint8_t*>(std::memchr(bytes, 0, count));
  return std::string(reinterpret_cast<const char*>(bytes), nul ? size_t(nul - bytes) : count);
}

}  // namespace

uint64_t LittleEndian(const uint8_t* bytes, size_t count) {
  uint64_t v = 0;
  for (size_t i = count < 8 ? count : 8; i-- > 0;) v = v << 8 | bytes[i];
  return v;
}

std::string GuidText(const uint8_t* b) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                unsigned(LittleEndian(b, 4)), unsigned(LittleEndian(b + 4, 2)),
                unsigned(LittleEndian(b + 6, 2)), b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return text;
}

bool SelectsLayout(const descriptions::FieldSpec& spec) {
  switch (spec.kind) {
    case FieldKind::kUnsigned:
    case FieldKind::kSigned:
    case FieldKind::kHex:
    case FieldKind::kTruth:
    case FieldKind::kFourcc:
      return true;
    default:
      return false;
  }
}

std::string ExtValueText(const descriptions::FieldSpec& spec, uint64_t raw, const uint8_t* bytes,
                         size_t count, const std::vector<descriptions::EnumDef>& enums,
                         std::string_view decimalSeparator) {
  std::string text;
  const uint8_t bits = spec.bits;
  switch (spec.kind) {
    case FieldKind::kUnsigned:
      text = std::to_string((raw + spec.add) & (spec.add ? ~uint64_t(0) : Mask(bits)));
      break;
    case FieldKind::kSigned:
      text = std::to_string(int64_t(uint64_t(SignExtend(raw, bits)) + spec.add));
      break;
    case FieldKind::kHex:
      text = IntToHex((raw + spec.add) & Mask(bits), (bits + 3) / 4);
      break;
    case FieldKind::kTruth:
      text = raw != 0 ? "True" : "False";
      break;
    case FieldKind::kFloat:
      text = NumberText('f', bits, bytes, decimalSeparator).value_or("");
      break;
    case FieldKind::kFourcc:
      text = ShownText(UpToNul(bytes, count < 4 ? count : 4));
      break;
    case FieldKind::kGuid:
      return count >= 16 ? GuidText(bytes) : std::string();
    case FieldKind::kText:
    case FieldKind::kTextRest:
      return ShownText(UpToNul(bytes, count));
    case FieldKind::kClassicText:
      return TextFieldText(spec.classicSize, bytes, count);
  }
  if (spec.enumIndex >= 0 && size_t(spec.enumIndex) < enums.size()) {
    const bool isSigned = spec.kind == FieldKind::kSigned;
    const uint32_t width = spec.bytes ? spec.bytes : uint32_t((bits + 7) / 8);
    for (const auto& entry : enums[size_t(spec.enumIndex)].entries) {
      if (descriptions::LiteralMatches(entry.value, raw, width, isSigned, bits))
        return text + " (" + ShownText(entry.name) + ")";
    }
  }
  return text;
}

}  // namespace inspector
