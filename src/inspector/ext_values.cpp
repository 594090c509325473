#include "inspector/ext_values.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "inspector/display_text.h"
#include "inspector/field_decoder.h"
#include "inspector/field_rows.h"
#include "inspector/number_text.h"

namespace inspector {
namespace {

using descriptions::FieldKind;

}  // namespace

uint64_t Mask(uint8_t bits) {
  return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
}

int64_t SignExtend(uint64_t raw, uint8_t bits) {
  if (bits > 0 && bits < 64 && (raw >> (bits - 1) & 1)) raw |= ~uint64_t{0} << bits;
  return static_cast<int64_t>(raw);
}

std::string UpToNul(const uint8_t* bytes, size_t count) {
  const auto* nul = static_cast<const uint8_t*>(std::memchr(bytes, 0, count));
  return std::string(reinterpret_cast<const char*>(bytes),
                     nul ? static_cast<size_t>(nul - bytes) : count);
}

uint64_t LittleEndian(const uint8_t* bytes, size_t count) {
  uint64_t v = 0;
  for (size_t i = count < 8 ? count : 8; i-- > 0;) v = v << 8 | bytes[i];
  return v;
}

std::string GuidText(const uint8_t* b) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                static_cast<unsigned>(LittleEndian(b, 4)),
                static_cast<unsigned>(LittleEndian(b + 4, 2)),
                static_cast<unsigned>(LittleEndian(b + 6, 2)), b[8], b[9], b[10], b[11], b[12],
                b[13], b[14], b[15]);
  return text;
}

bool SelectsLayout(const descriptions::FieldSpec& spec) {
  switch (spec.kind) {
    case FieldKind::kUnsigned:
    case FieldKind::kSigned:
    case FieldKind::kHex:
    case FieldKind::kTruth:
    case FieldKind::kFourcc:
    case FieldKind::kRange:
    case FieldKind::kUnixTime:
    case FieldKind::kFileTime:
      return true;
    case FieldKind::kText:  // a short code ("TT2"), compared as a FOURCC is
      return spec.bytes <= 8;
    default:
      return false;
  }
}

namespace {

// "2024-01-02 03:04:05 UTC" for seconds since 1970; the number when the year would
// leave 1..9999.
std::string DateText(int64_t seconds) {
  constexpr int64_t kMin = -62135596800;  // 0001-01-01
  constexpr int64_t kMax = 253402300799;  // 9999-12-31 23:59:59
  if (seconds < kMin || seconds > kMax) return std::to_string(seconds);
  int64_t days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days to a civil date (proleptic Gregorian), after H. Hinnant's days_from_civil.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(day), static_cast<int>(rest / 3600),
                static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  return text;
}

// UTF-16 up to its first NUL as UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16Text(const uint8_t* bytes, size_t count, bool bigEndian = false) {
  std::string out;
  const auto unitAt = [bytes, bigEndian](size_t i) {
    return bigEndian ? static_cast<uint32_t>(bytes[i]) << 8 | bytes[i + 1]
                     : static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8;
  };
  const auto put = [&out](uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | cp >> 6));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | cp >> 12));
      out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | cp >> 18));
      out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  };
  for (size_t i = 0; i + 1 < count; i += 2) {
    uint32_t unit = unitAt(i);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < count) {
      const uint32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        put(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
    put(unit);
  }
  return out;
}

// ISO-8859-1 up to its first NUL as UTF-8: each byte is its own code point.
std::string Latin1Text(const uint8_t* bytes, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && bytes[i] != 0; ++i) {
    if (bytes[i] < 0x80) {
      out.push_back(static_cast<char>(bytes[i]));
    } else {
      out.push_back(static_cast<char>(0xC0 | bytes[i] >> 6));
      out.push_back(static_cast<char>(0x80 | (bytes[i] & 0x3F)));
    }
  }
  return out;
}

std::string CodedText(descriptions::TextEncoding encoding, const uint8_t* bytes, size_t count) {
  using descriptions::TextEncoding;
  switch (encoding) {
    case TextEncoding::kAsStored:
      return UpToNul(bytes, count);
    case TextEncoding::kLatin1:
      return Latin1Text(bytes, count);
    case TextEncoding::kUtf16Le:
      return Utf16Text(bytes, count);
    case TextEncoding::kUtf16Be:
      return Utf16Text(bytes, count, true);
    case TextEncoding::kUtf16Bom:
      if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return Utf16Text(bytes + 2, count - 2, true);
      if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return Utf16Text(bytes + 2, count - 2);
      return Utf16Text(bytes, count);
  }
  return {};
}

// A value divided by a power of ten is exact in decimals; any other quotient is shown
// with up to six decimals, trailing zeros dropped.
std::string QuotientText(double value, uint64_t divide, std::string_view separator) {
  int places = 0;
  for (uint64_t d = divide; d > 1 && d % 10 == 0; d /= 10) ++places;
  uint64_t power = 1;
  for (int i = 0; i < places; ++i) power *= 10;
  const bool exact = power == divide;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", exact ? places : 6, value);
  std::string out = text;
  if (!exact && out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0" || out.rfind("-0.", 0) == 0) {
    bool zero = true;
    for (char c : out) zero = zero && (c == '-' || c == '0' || c == '.');
    if (zero) out.erase(0, 1);
  }
  const size_t dot = out.find('.');
  if (dot != std::string::npos) out.replace(dot, 1, std::string(separator));
  return out;
}

}  // namespace

std::string DerivedText(double value, std::string_view decimalSeparator) {
  if (value == std::floor(value) && std::fabs(value) < 9.0e15)
    return std::to_string(static_cast<int64_t>(value));
  return QuotientText(value, 3, decimalSeparator);  // not a power of ten: up to six places
}

std::string FourccText(const uint8_t* bytes, size_t count) {
  // Text up to a NUL when it starts with a printable character; else the number, as a
  // biCompression of 0 (BI_RGB) or a stream handler of 1 is one.
  const size_t n = count < 4 ? count : 4;
  if (n > 0 && bytes[0] >= 0x20 && bytes[0] < 0x7F) return ShownText(UpToNul(bytes, n));
  return std::to_string(LittleEndian(bytes, n));
}

std::string ExtValueText(const descriptions::FieldSpec& spec, uint64_t raw, const uint8_t* bytes,
                         size_t count, const std::vector<descriptions::EnumDef>& enums,
                         std::string_view decimalSeparator) {
  std::string text;
  const uint8_t bits = spec.bits;
  const bool scaled = spec.multiply != 1 || spec.divide != 1;
  switch (spec.kind) {
    case FieldKind::kUnsigned:
    case FieldKind::kSigned: {
      const uint64_t sum = spec.kind == FieldKind::kSigned
                               ? static_cast<uint64_t>(SignExtend(raw, bits)) + spec.add
                               : (raw + spec.add) & (spec.add ? ~uint64_t{0} : Mask(bits));
      if (!scaled) {
        text = spec.kind == FieldKind::kSigned ? std::to_string(static_cast<int64_t>(sum))
                                               : std::to_string(sum);
      } else if (spec.divide == 1) {
        text = spec.kind == FieldKind::kSigned
                   ? std::to_string(static_cast<int64_t>(sum * spec.multiply))  // wraps, as +N does
                   : std::to_string(sum * spec.multiply);
      } else {
        const double v = spec.kind == FieldKind::kSigned
                             ? static_cast<double>(static_cast<int64_t>(sum))
                             : static_cast<double>(sum);
        text =
            QuotientText(v * static_cast<double>(spec.multiply) / static_cast<double>(spec.divide),
                         spec.divide, decimalSeparator);
      }
      break;
    }
    case FieldKind::kHex:
      text = IntToHex((raw + spec.add) & Mask(bits), (bits + 3) / 4);
      break;
    case FieldKind::kTruth:
      text = raw != 0 ? "True" : "False";
      break;
    case FieldKind::kFloat: {
      uint8_t ordered[8] = {};
      const size_t n = count < 8 ? count : 8;
      for (size_t i = 0; i < n; ++i) ordered[i] = spec.bigEndian ? bytes[n - 1 - i] : bytes[i];
      if (!scaled) {
        text = NumberText('f', bits, ordered, decimalSeparator).value_or("");
      } else {
        double v = 0;
        if (bits == 32) {
          float f;
          std::memcpy(&f, ordered, 4);
          v = f;
        } else {
          std::memcpy(&v, ordered, 8);
        }
        text =
            QuotientText(v * static_cast<double>(spec.multiply) / static_cast<double>(spec.divide),
                         spec.divide, decimalSeparator);
      }
      break;
    }
    case FieldKind::kFourcc:
      text = FourccText(bytes, count);
      break;
    case FieldKind::kRange:
      text = std::to_string(raw & Mask(bits)) + "-" + std::to_string(raw >> bits & Mask(bits));
      break;
    case FieldKind::kFileTime: {
      // 100 ns ticks since 1601-01-01; 0 means not set.
      constexpr uint64_t kTicksPerSecond = 10000000;
      constexpr int64_t kSeconds1601To1970 = 11644473600;
      text = raw == 0 ? "0"
                      : DateText(static_cast<int64_t>(raw / kTicksPerSecond) - kSeconds1601To1970);
      break;
    }
    case FieldKind::kUnixTime:
      text = DateText(static_cast<int64_t>(raw));
      break;
    case FieldKind::kBytes: {
      static constexpr char kHex[] = "0123456789ABCDEF";
      text.reserve(count * 3);
      for (size_t i = 0; i < count; ++i) {
        if (i) text.push_back(' ');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0xF]);
      }
      return text;
    }
    case FieldKind::kGuid: {
      if (count < 16) return std::string();
      text = GuidText(bytes);
      if (spec.enumIndex >= 0 && static_cast<size_t>(spec.enumIndex) < enums.size())
        if (const auto* entry = enums[static_cast<size_t>(spec.enumIndex)].FindGuid(text))
          text += " (" + ShownText(entry->name) + ")";
      return text;
    }
    case FieldKind::kUtf16:
      return ShownText(Utf16Text(bytes, count), kMaxValueChars);
    case FieldKind::kCodedText:
      return ShownText(CodedText(spec.encoding, bytes, count), kMaxValueChars);
    case FieldKind::kByteCount:
      return std::to_string(raw) + (raw == 1 ? " byte" : " bytes");
    case FieldKind::kText:
    case FieldKind::kTextRest:
    case FieldKind::kPrefixedText:
      return ShownText(UpToNul(bytes, count), kMaxValueChars);
    case FieldKind::kClassicText:
      return TextFieldText(spec.classicSize, bytes, count);
  }
  if (!spec.unit.empty()) {
    text += ' ';
    text += ShownText(spec.unit);
  }
  if (spec.enumIndex >= 0 && static_cast<size_t>(spec.enumIndex) < enums.size()) {
    const bool isSigned = spec.kind == FieldKind::kSigned;
    const uint32_t width = spec.bytes ? spec.bytes : static_cast<uint32_t>((bits + 7) / 8);
    if (const auto* entry =
            enums[static_cast<size_t>(spec.enumIndex)].Find(raw, width, isSigned, bits))
      return text + " (" + ShownText(entry->name) + ")";
  }
  return text;
}

}  // namespace inspector
