#include "descriptions/ext_syntax.h"

#include <algorithm>
#include <cctype>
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
    if (enums[i].name == name) return static_cast<int32_t>(i);
  return kNoEnum;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

bool LiteralMatches(const LiteralValue& literal, uint64_t raw, uint32_t widthBytes, bool isSigned,
                    uint8_t bits) {
  if (literal.isGuid) return false;
  if (literal.isText) {
    const uint32_t width = std::min<uint32_t>(widthBytes, kMaxLiteralText);
    if (literal.text.size() > width) return false;
    uint64_t word = 0;
    for (uint32_t i = 0; i < width; ++i) {
      const uint8_t c = i < literal.text.size() ? static_cast<uint8_t>(literal.text[i])
                                                : static_cast<uint8_t>(' ');
      word |= static_cast<uint64_t>(c) << (8 * i);
    }
    const uint64_t mask = width >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * width)) - 1;
    return word == (raw & mask);
  }
  if (isSigned && bits > 0 && bits < 64 && (raw >> (bits - 1) & 1))
    raw |= ~uint64_t{0} << bits;  // sign-extend
  return literal.number == raw;
}

bool ParseGuid(std::string_view text, std::string& canonical) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return false;
  canonical.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!std::isxdigit(static_cast<uint8_t>(c))) {
      return false;
    }
    canonical.push_back(static_cast<char>(std::toupper(static_cast<uint8_t>(c))));
  }
  return true;
}

bool ParseLiteral(std::string_view text, LiteralValue& value, std::string& why) {
  text = Trim(text);
  value = {};
  if (ParseGuid(text, value.text)) {
    value.isText = true;
    value.isGuid = true;
    return true;
  }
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

namespace {

bool SetNumberType(char letter, FieldSpec& spec) {
  switch (letter) {
    case 'u':
      spec.kind = FieldKind::kUnsigned;
      return true;
    case 's':
      spec.kind = FieldKind::kSigned;
      return true;
    case 'x':
      spec.kind = FieldKind::kHex;
      return true;
    case 'b':
      spec.kind = FieldKind::kTruth;
      return true;
    case 'f':
      spec.kind = FieldKind::kFloat;
      return true;
    default:
      return false;
  }
}

// The words of a field's head: spaces part them, "+N", "*N" and "/N" may be attached to
// the type, and a quoted unit may hold spaces.
bool SplitHead(std::string_view head, std::vector<std::string_view>& words, std::string& unit,
               std::string& why) {
  while (!head.empty()) {
    if (head.front() == '"') {
      const size_t close = head.find('"', 1);
      if (close == std::string_view::npos) {
        why = "a unit without its closing quote";
        return false;
      }
      unit = std::string(head.substr(1, close - 1));
      head = Trim(head.substr(close + 1));
      continue;
    }
    if (head.front() == '[') {  // a field's name, which may hold spaces
      const size_t close = head.find(']');
      if (close == std::string_view::npos) {
        why = "a field's name without its closing bracket";
        return false;
      }
      words.push_back(head.substr(0, close + 1));
      head = Trim(head.substr(close + 1));
      continue;
    }
    size_t end = 0;
    while (end < head.size() && head[end] != ' ' && head[end] != '\t' && head[end] != '"') ++end;
    std::string_view word = head.substr(0, end);
    head = Trim(head.substr(end));
    // "u24+1*2" holds three words.
    size_t from = 0;
    for (size_t i = 1; i <= word.size(); ++i) {
      if (i == word.size() || word[i] == '+' || word[i] == '*' || word[i] == '/') {
        words.push_back(word.substr(from, i - from));
        from = i;
      }
    }
  }
  return true;
}

// The encoding a type or encoding word names ("utf8" and "text": bytes as stored).
bool EncodingOf(std::string_view word, TextEncoding& encoding) {
  if (word == "text" || word == "utf8") {
    encoding = TextEncoding::kAsStored;
  } else if (word == "latin1") {
    encoding = TextEncoding::kLatin1;
  } else if (word == "utf16") {
    encoding = TextEncoding::kUtf16Le;
  } else if (word == "utf16be") {
    encoding = TextEncoding::kUtf16Be;
  } else if (word == "utf16bom") {
    encoding = TextEncoding::kUtf16Bom;
  } else {
    return false;
  }
  return true;
}

constexpr size_t kMaxEncodings = 16;

}  // namespace

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kAsStored:
      return "utf8";
    case TextEncoding::kLatin1:
      return "latin1";
    case TextEncoding::kUtf16Le:
      return "utf16";
    case TextEncoding::kUtf16Be:
      return "utf16be";
    case TextEncoding::kUtf16Bom:
      return "utf16bom";
  }
  return "";
}

bool ParseFieldHead(std::string_view head, bool inBits, const std::vector<EnumDef>& enums,
                    FieldSpec& spec, std::string& why) {
  return ParseFieldHead(
      head, inBits, [&enums](std::string_view name) { return FindEnum(enums, name); }, enums, spec,
      why);
}

bool ParseFieldHead(std::string_view head, bool inBits,
                    const std::function<int32_t(std::string_view)>& findEnum,
                    const std::vector<EnumDef>& enums, FieldSpec& spec, std::string& why) {
  spec = {};
  std::vector<std::string_view> words;
  if (!SplitHead(Trim(head), words, spec.unit, why)) return false;
  if (words.empty()) {
    why = "no type before the colon";
    return false;
  }
  std::string_view type = words[0];
  size_t next = 1;
  const auto lengthWord = [&](uint64_t& n) {
    return next < words.size() && std::isdigit(static_cast<uint8_t>(words[next][0])) &&
           ParseUnsigned(words[next], n);
  };
  if (inBits && (type == "fourcc" || type == "guid" || type == "text" || type == "bytes" ||
                 type == "utf16" || type == "filetime" || type == "unixtime" || type == "latin1" ||
                 type == "utf16be" || type == "utf16bom" || type == "rest" ||
                 type.substr(0, 5) == "range" || type == "syncsafe32")) {
    why = "unknown type " + Quoted(type) + " (bits take uN, sN, xN, bN)";
    return false;
  }
  if (type == "fourcc") {
    spec.kind = FieldKind::kFourcc;
    spec.bytes = 4;
    spec.bits = 32;
  } else if (type == "guid") {
    spec.kind = FieldKind::kGuid;
    spec.bytes = 16;
  } else if (type == "filetime") {
    spec.kind = FieldKind::kFileTime;
    spec.bytes = 8;
    spec.bits = 64;
  } else if (type == "unixtime") {
    spec.kind = FieldKind::kUnixTime;
    spec.bytes = 4;
    spec.bits = 32;
  } else if (type == "syncsafe32") {
    spec.bits = 32;
    spec.bytes = 4;
    spec.bigEndian = true;
    spec.syncsafe = true;
  } else if (type == "range8" || type == "range16") {
    spec.kind = FieldKind::kRange;
    spec.bits = type == "range8" ? 8 : 16;
    spec.bytes = spec.bits / 4u;
  } else if (type == "bytes") {
    uint64_t n = 0;
    spec.kind = FieldKind::kBytes;
    if (lengthWord(n)) {
      if (n == 0 || n > kMaxTextBytes) {
        why = "bytes takes a length of 1 to 65535, or none for the rest of the chunk";
        return false;
      }
      spec.bytes = static_cast<uint32_t>(n);
      ++next;
    }
  } else if (type == "rest") {
    spec.kind = FieldKind::kByteCount;
  } else if (type != "utf8" && EncodingOf(type, spec.encoding)) {
    uint64_t n = 0;
    const bool utf16 = type.substr(0, 5) == "utf16";
    bool prefixed = false;
    if (lengthWord(n)) {
      if (n == 0 || n > kMaxTextBytes || (utf16 && n % 2)) {
        why = utf16 ? "a UTF-16 text's length must be an even 2 to 65534 bytes"
                    : "a text's length must be 1 to 65535 bytes";
        return false;
      }
      spec.bytes = static_cast<uint32_t>(n);
      ++next;
    } else if (next < words.size() && words[next] == "z") {
      spec.terminated = true;
      ++next;
    } else if (next < words.size() && words[next].size() >= 3 && words[next].front() == '[' &&
               words[next].back() == ']') {
      spec.lengthField = std::string(Trim(words[next].substr(1, words[next].size() - 2)));
      ++next;
    } else if (type == "text" && next < words.size() &&
               (words[next] == "u8" || words[next] == "u16" || words[next] == "u32")) {
      spec.kind = FieldKind::kPrefixedText;
      spec.prefixBytes = static_cast<uint8_t>(words[next] == "u8"    ? 1
                                              : words[next] == "u16" ? 2
                                                                     : 4);
      prefixed = true;
      ++next;
    }
    if (next < words.size() && words[next] == "by") {
      ++next;
      if (prefixed) {
        why = "a text after its length has no encoding chosen by a field";
        return false;
      }
      if (next >= words.size() || words[next].size() < 3 || words[next].front() != '[' ||
          words[next].back() != ']') {
        why = "by takes a field's name in brackets, then the encodings its values choose";
        return false;
      }
      spec.encodingField = std::string(Trim(words[next].substr(1, words[next].size() - 2)));
      ++next;
      TextEncoding encoding;
      while (next < words.size() && EncodingOf(words[next], encoding)) {
        spec.encodings.push_back(encoding);
        ++next;
      }
      if (spec.encodings.empty() || spec.encodings.size() > kMaxEncodings || spec.bytes % 2) {
        why = spec.bytes % 2 ? "a text whose encoding may be UTF-16 takes an even length"
                             : "by [Field] takes 1 to 16 encodings (latin1, utf8, utf16, "
                               "utf16be, utf16bom) for its values 0, 1, ...";
        return false;
      }
    }
    const bool plain =
        !spec.terminated && spec.encodingField.empty() && spec.lengthField.empty() &&
        (spec.encoding == TextEncoding::kAsStored || spec.encoding == TextEncoding::kUtf16Le);
    if (prefixed) {
      // kind set above
    } else if (plain) {
      spec.kind = utf16 ? FieldKind::kUtf16 : spec.bytes ? FieldKind::kText : FieldKind::kTextRest;
    } else {
      spec.kind = FieldKind::kCodedText;
    }
  } else if (type.size() >= 2 && type.size() <= 5 && SetNumberType(type[0], spec)) {
    if (type.size() >= 4 &&
        (type.substr(type.size() - 2) == "be" || type.substr(type.size() - 2) == "le")) {
      spec.bigEndian = type.substr(type.size() - 2) == "be";
      if (inBits) {
        why = "a bit field has no byte order (put it on the bits line)";
        return false;
      }
      type.remove_suffix(2);
    }
    uint64_t n = 0;
    if (type.size() < 2 || type.size() > 3 || !ParseUnsigned(type.substr(1), n) || type[1] == '0') {
      why = "unknown type " + Quoted(words[0]);
      return false;
    }
    const bool byteWidth = n == 8 || n == 16 || n == 24 || n == 32 || n == 64;
    if (type[0] == 'f' ? (inBits || (n != 32 && n != 64))
                       : (inBits ? (n < 1 || n > 64) : !byteWidth)) {
      why = "the letter " + std::string(1, type[0]) + " does not take " + std::to_string(n) +
            (inBits ? " bits here" : " (widths are 8, 16, 24, 32, 64; f takes 32, 64)");
      return false;
    }
    spec.bits = static_cast<uint8_t>(n);
    spec.bytes = inBits ? 0 : static_cast<uint32_t>(n / 8);
  } else {
    why = "unknown type " + Quoted(type) + (inBits ? " (bits take uN, sN, xN, bN)" : "");
    return false;
  }
  const bool integer = spec.kind == FieldKind::kUnsigned || spec.kind == FieldKind::kSigned ||
                       spec.kind == FieldKind::kHex;
  while (next < words.size() &&
         (words[next][0] == '+' || words[next][0] == '*' || words[next][0] == '/')) {
    const char op = words[next][0];
    uint64_t n = 0;
    if (!ParseUnsigned(words[next].substr(1), n) || (op != '+' && n == 0)) {
      why = std::string("not a number after ") + op;
      return false;
    }
    if (op == '+' ? !integer
                  : !(integer && spec.kind != FieldKind::kHex) && spec.kind != FieldKind::kFloat) {
      why = op == '+' ? "+N is for integer fields only"
                      : std::string(1, op) + "N is for decimal and float fields only";
      return false;
    }
    (op == '+' ? spec.add : op == '*' ? spec.multiply : spec.divide) = n;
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
    spec.enumIndex = findEnum(name);
    if (spec.enumIndex == kNoEnum) {
      why = "no enumeration " + Quoted(name) + " defined above";
      return false;
    }
    if (!integer && spec.kind != FieldKind::kTruth && spec.kind != FieldKind::kFourcc &&
        spec.kind != FieldKind::kGuid) {
      why = "enumerations are for integer, fourcc and guid fields";
      return false;
    }
    ++next;
  }
  (void)enums;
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
    case FieldKind::kBytes:
      text = spec.bytes ? "bytes" : "bytes to the end of the chunk";
      break;
    case FieldKind::kRange:
      text = "range of two " + std::to_string(spec.bits) + "-bit numbers";
      break;
    case FieldKind::kUtf16:
      text = spec.bytes ? "UTF-16 text" : "UTF-16 text to the end of the chunk";
      break;
    case FieldKind::kPrefixedText:
      text = "text after its " + std::to_string(spec.prefixBytes * 8) + "-bit length";
      break;
    case FieldKind::kFileTime:
      text = "FILETIME date";
      break;
    case FieldKind::kUnixTime:
      text = "Unix date";
      break;
    case FieldKind::kCodedText:
      text =
          spec.encodingField.empty() ? std::string(EncodingName(spec.encoding)) + " text" : "text";
      if (!spec.lengthField.empty())
        text += " of as many bytes as " + Quoted(spec.lengthField) + " says";
      else if (!spec.bytes)
        text += spec.terminated ? " up to and with its NUL" : " to the end of the chunk";
      if (!spec.encodingField.empty()) {
        text += ", in the encoding " + Quoted(spec.encodingField) + " chooses:";
        for (const TextEncoding e : spec.encodings) text += std::string(" ") + EncodingName(e);
      }
      break;
    case FieldKind::kByteCount:
      text = "count of the bytes to the end of the chunk";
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
  if (spec.bigEndian) text += ", big-endian";
  if (spec.syncsafe) text += ", 7 bits a byte";
  if (spec.add) text += ", plus " + std::to_string(spec.add);
  if (spec.multiply != 1) text += ", times " + std::to_string(spec.multiply);
  if (spec.divide != 1) text += ", divided by " + std::to_string(spec.divide);
  if (!spec.unit.empty()) text += ", unit " + Quoted(spec.unit);
  return text;
}

}  // namespace descriptions
