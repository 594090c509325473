#include "inspector/typed_fields.h"

#include <cstring>

#include "inspector/display_text.h"
#include "inspector/ext_values.h"

namespace inspector {
namespace {

using descriptions::FieldKind;

TypedValue Number(TypedValue::Kind kind, uint64_t bits) {
  TypedValue typed;
  typed.kind = kind;
  typed.bits = bits;
  return typed;
}

TypedValue Text(std::string text) {
  TypedValue typed;
  typed.kind = TypedValue::Kind::kText;
  typed.text = std::move(text);
  return typed;
}

descriptions::FieldSpec ScaleFree(const descriptions::FieldSpec& spec) {
  descriptions::FieldSpec plain = spec;
  plain.multiply = 1;
  plain.divide = 1;
  return plain;
}

}  // namespace

std::string ExtTypeName(const descriptions::FieldSpec& spec) {
  switch (spec.kind) {
    case FieldKind::kUnsigned:
      return TypeName('u', spec.bits);
    case FieldKind::kSigned:
      return TypeName('s', spec.bits);
    case FieldKind::kHex:
      return TypeName('x', spec.bits);
    case FieldKind::kTruth:
      return TypeName('b', spec.bits);
    case FieldKind::kFloat:
      return TypeName('f', spec.bits);
    case FieldKind::kFourcc:
      return "fourcc";
    case FieldKind::kGuid:
      return "guid";
    case FieldKind::kText:
    case FieldKind::kTextRest:
    case FieldKind::kClassicText:
    case FieldKind::kUtf16:
    case FieldKind::kPrefixedText:
    case FieldKind::kCodedText:
      return "text";
    case FieldKind::kByteCount:
      return "u64";
    case FieldKind::kBytes:
      return "bytes";
    case FieldKind::kRange:
      return "range" + std::to_string(spec.bits);
    case FieldKind::kFileTime:
      return "filetime";
    case FieldKind::kUnixTime:
      return "unixtime";
  }
  return {};
}

TypedValue ExtTypedValue(const descriptions::FieldSpec& spec, uint64_t raw, const uint8_t* bytes,
                         size_t count) {
  const bool scaled = spec.multiply != 1 || spec.divide != 1;
  if (scaled && (spec.kind == FieldKind::kUnsigned || spec.kind == FieldKind::kSigned ||
                 spec.kind == FieldKind::kHex)) {
    // A scaled number is given as the value shown, not as stored.
    const TypedValue stored = ExtTypedValue(ScaleFree(spec), raw, bytes, count);
    TypedValue typed;
    typed.kind = TypedValue::Kind::kFloat;
    const double value = stored.kind == TypedValue::Kind::kSigned
                             ? static_cast<double>(static_cast<int64_t>(stored.bits))
                             : static_cast<double>(stored.bits);
    typed.number = value * static_cast<double>(spec.multiply) /
                   static_cast<double>(spec.divide ? spec.divide : 1);
    return typed;
  }
  switch (spec.kind) {
    case FieldKind::kUnsigned:
      return Number(TypedValue::Kind::kUnsigned,
                    (raw + spec.add) & (spec.add ? ~uint64_t{0} : Mask(spec.bits)));
    case FieldKind::kSigned:
      return Number(TypedValue::Kind::kSigned,
                    static_cast<uint64_t>(SignExtend(raw, spec.bits)) + spec.add);
    case FieldKind::kHex:
      return Number(TypedValue::Kind::kUnsigned, (raw + spec.add) & Mask(spec.bits));
    case FieldKind::kTruth:
      return Number(TypedValue::Kind::kTruth, raw);
    case FieldKind::kByteCount:
      return Number(TypedValue::Kind::kUnsigned, raw);
    case FieldKind::kFloat: {
      TypedValue typed;
      if (spec.bits == 32 && count >= 4) {
        float f;
        std::memcpy(&f, bytes, 4);
        typed.number = f;
      } else if (spec.bits == 64 && count >= 8) {
        std::memcpy(&typed.number, bytes, 8);
      } else {
        return typed;
      }
      typed.kind = TypedValue::Kind::kFloat;
      return typed;
    }
    case FieldKind::kFourcc:
      return Text(ToDisplayText(UpToNul(bytes, count < 4 ? count : 4)));
    case FieldKind::kGuid:
      return count >= 16 ? Text(GuidText(bytes)) : TypedValue{};
    case FieldKind::kText:
    case FieldKind::kTextRest:
      return Text(ToDisplayText(UpToNul(bytes, count)));
    case FieldKind::kClassicText:
      return Text(TextFieldText(spec.classicSize, bytes, count));
    case FieldKind::kBytes:
    case FieldKind::kRange:
    case FieldKind::kUtf16:
    case FieldKind::kPrefixedText:
    case FieldKind::kCodedText:
    case FieldKind::kFileTime:
    case FieldKind::kUnixTime:
      // Given as shown: hex pairs, "low-high", the text, the date.
      return Text(ExtValueText(spec, raw, bytes, count, {}, "."));
  }
  return {};
}

TypedValue TextInFile(uint64_t offset, uint64_t length) {
  TypedValue typed;
  typed.kind = TypedValue::Kind::kTextInFile;
  typed.textOffset = offset;
  typed.textLength = length;
  return typed;
}

const std::string* MatchedEnumName(const descriptions::FieldSpec& spec, uint64_t raw,
                                   const std::vector<descriptions::EnumDef>& enums) {
  if (spec.enumIndex < 0 || static_cast<size_t>(spec.enumIndex) >= enums.size()) return nullptr;
  const bool isSigned = spec.kind == FieldKind::kSigned;
  const uint32_t width = spec.bytes ? spec.bytes : static_cast<uint32_t>((spec.bits + 7) / 8);
  const descriptions::EnumEntry* entry =
      enums[static_cast<size_t>(spec.enumIndex)].Find(raw, width, isSigned, spec.bits);
  return entry ? &entry->name : nullptr;
}

}  // namespace inspector
