#include "descriptions/ext_syntax.h"

#include <algorithm>
#include <charconv>

namespace descriptions {
namespace {

constexpr size_t kMaxLiteralText = 8;

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseUnsigned(std::string_view text, uint64_t& value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

bool IsEnumNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int32_t FindEnum(const std::vector<EnumDef>& enums, std::string_view name) {
  for (size_t i = 0; i < enums.size(); ++i)
    if (enums[i].name == name) return int32_t(i);
  return kNoEnum;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

bool LiteralMatches(const LiteralValue& literal, uint64_t raw, uint32_t widthBytes, bool isSigned,
                    uint8_t bits) {
  if (literal.isText) {
    const uint32_t width = std::min<uint32_t>(widthBytes, kMaxLiteralText);
    if (literal.text.size() > width) return false;
    uint64_t word = 0;
    for (uint32_t i = 0; i < width; ++i) {
      const uint8_t c = i < literal.text.size() ? uint8_t(literal.text[i]) : uint8_t(' ');
      word |= uint64_t(c) << (8 * i);
    }
    const uint64_t mask = width >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * width)) - 1;
    return word == (raw & mask);
  }
  if (isSigned && bits > 0 && bits < 64 && (raw >> (bits - 1) & 1))
    raw |= ~uint64_t(0) << bits;  // sign-extend
  return literal.number == raw;
}

bool ParseLiteral(std::string_view text, LiteralValue& value, std::string& why) {
  text = Trim(text);
  value = {};
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    value.isText = true;
    value.text = std::string(text.substr(1, text.size() - 2));
  } else if (!text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-')) {
    const bool negative = text[0] == '-';
    uint64_t n = 0;
    if (!ParseUnsigned(negative ? text.substr(1) : text, n)) {
      why = "not a number: " + Quoted(text);
      return false;
    }
    value.number = negative ? 0 - n : n;
  } else {
    value.isText = true;
    value.text = std::string(text);
  }
  if (value.isText && (value.text.empty() || value.text.size() > kMaxLiteralText)) {
    why = "a text value must have 1 to 8 characters: " + Quoted(text);
    return false;
  }
  return true;
}

bool ParseFieldHead(std::string_view head, bool inBits, const std::vector<EnumDef>& enums,
                    FieldSpec& spec, std::string& why) {
  spec = {};
  head = Trim(head);
  // Words: the type, "text"'s length, "+N" (attached or apart) and an enumeration.
  std::vector<std::string_view> words;
  while (!head.empty()) {
    size_t end = 0;
    while (end < head.size() && head[end] != ' ' && head[end] != '\t') ++end;
    std::string_view word = head.substr(0, end);
    const size_t plus = word.find('+');
    if (plus != std::string_view::npos && plus > 0) {
      words.push_back(word.substr(0, plus));
      words.push_back(word.substr(plus));
    } else {
      words.push_back(word);
    }
    head = Trim(head.substr(end));
  }
  if (words.empty()) {
    why = "no type before the colon";
    return false;
  }
  const std::string_view type = words[0];
  size_t next = 1;
  if (type == "fourcc" && !inBits) {
    spec.kind = FieldKind::kFourcc;
    spec.bytes = 4;
    spec.bits = 32;
  } else if (type == "guid" && !inBits) {
    spec.kind = FieldKind::kGuid;
    spec.bytes = 16;
  } else if (type == "text" && !inBits) {
    uint64_t n = 0;
    if (next < words.size() && words[next][0] != '+' && ParseUnsigned(words[next], n)) {
      if (n == 0 || n > kMaxTextBytes) {
        why = "a text's length must be 1 to 65535 bytes";
        return false;
      }
      spec.kind = FieldKind::kText;
      spec.bytes = uint32_t(n);
      ++next;
    } else {
      spec.kind = FieldKind::kTextRest;
    }
  } else if (type.size() >= 2 && type.size() <= 3 &&
             (type[0] == 'u' || type[0] == 's' || type[0] == 'x' || type[0] == 'b' ||
              type[0] == 'f')) {
    uint64_t n = 0;
    if (!ParseUnsigned(type.substr(1), n) || type[1] == '0') {
      why = "unknown type " + Quoted(type);
      return false;
    }
    const bool byteWidth = n == 8 || n == 16 || n == 24 || n == 32 || n == 64;
    if (type[0] == 'f' ? (inBits || (n != 32 && n != 64))
                       : (inBits ? (n < 1 || n > 64) : !byteWidth)) {
      why = "the letter " + std::string(1, type[0]) + " does not take " + std::to_string(n) +
            (inBits ? " bits here" : " (widths are 8, 16, 24, 32, 64; f takes 32, 64)");
      return false;
    }
    spec.bits = uint8_t(n);
    spec.bytes = inBits ? 0 : uint32_t(n / 8);
    switch (type[0]) {
      case 'u':
        spec.kind = FieldKind::kUnsigned;
        break;
      case 's':
        spec.kind = FieldKind::kSigned;
        break;
      case 'x':
        spec.kind = FieldKind::kHex;
        break;
      case 'b':
        spec.kind = FieldKind::kTruth;
        break;
      default:
        spec.kind = FieldKind::kFloat;
        break;
    }
  } else {
    why = "unknown type " + Quoted(type) + (inBits ? " (bits take uN, sN, xN, bN)" : "");
    return false;
  }
  const bool integer = spec.kind == FieldKind::kUnsigned || spec.kind == FieldKind::kSigned ||
                       spec.kind == FieldKind::kHex;
  if (next < words.size() && words[next][0] == '+') {
    uint64_t n = 0;
    if (!integer || !ParseUnsigned(words[next].substr(1), n)) {
      why = integer ? "not a number after +" : "+N is for integer fields only";
      return false;
    }
    spec.add = n;
    ++next;
  }
  if (next < words.size()) {
    const std::string_view name = words[next];
    for (char c : name) {
      if (!IsEnumNameChar(c)) {
        why = "not an enumeration name: " + Quoted(name);
        return false;
      }
    }
    spec.enumIndex = FindEnum(enums, name);
    if (spec.enumIndex == kNoEnum) {
      why = "no enumeration " + Quoted(name) + " defined above";
      return false;
    }
    if (spec.kind == FieldKind::kFloat || spec.kind == FieldKind::kGuid ||
        spec.kind == FieldKind::kText || spec.kind == FieldKind::kTextRest) {
      why = "enumerations are for integer and fourcc fields";
      return false;
    }
    ++next;
  }
  if (next < words.size()) {
    why = "unexpected " + Quoted(words[next]) + " before the colon";
    return false;
  }
  return true;
}

std::string DescribeField(const FieldSpec& spec) {
  std::string text;
  char letter = 'u';
  switch (spec.kind) {
    case FieldKind::kFourcc:
      text = "fourcc";
      break;
    case FieldKind::kGuid:
      text = "guid";
      break;
    case FieldKind::kText:
      text = "text " + std::to_string(spec.bytes);
      break;
    case FieldKind::kTextRest:
      text = "text to the end of the chunk";
      break;
    case FieldKind::kClassicText:
      text = "classic text (a" + (spec.classicSize ? std::to_string(spec.classicSize) : "") +
             ") to the end of the chunk";
      break;
    case FieldKind::kSigned:
      letter = 's';
      [[fallthrough]];
    case FieldKind::kHex:
      letter = spec.kind == FieldKind::kHex ? 'x' : letter;
      [[fallthrough]];
    case FieldKind::kTruth:
      letter = spec.kind == FieldKind::kTruth ? 'b' : letter;
      [[fallthrough]];
    case FieldKind::kFloat:
      letter = spec.kind == FieldKind::kFloat ? 'f' : letter;
      [[fallthrough]];
    case FieldKind::kUnsigned:
      text = std::to_string(spec.bits);
      text.insert(text.begin(), letter);
      break;
  }
  if (spec.bytes)
    text += ", " + std::to_string(spec.bytes) + (spec.bytes == 1 ? " byte" : " bytes");
  else if (spec.bits && spec.kind != FieldKind::kFourcc)
    text += ", " + std::to_string(spec.bits) + " bits";
  if (spec.add) text += ", plus " + std::to_string(spec.add);
  return text;
}

}  // namespace descriptions
