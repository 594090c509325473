#include "descriptions/ext_parser.h"

#include <algorithm>
#include <charconv>

namespace descriptions {
namespace {

constexpr size_t kMaxDepth = 16;
constexpr size_t kMaxLiteralText = 8;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The first word of a line (up to a space, TAB or colon) and the rest after it.
std::string_view FirstWord(std::string_view line, std::string_view* rest) {
  size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ':') ++end;
  if (rest) *rest = line.substr(end);
  return line.substr(0, end);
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

bool FixedSize(const LayoutBody& body, std::string& why) {
  for (const LayoutNode& node : body) {
    if (node.kind == LayoutNode::Kind::kRepeat || node.kind == LayoutNode::Kind::kSwitch) {
      why = "a repeated group cannot hold a switch or another repeat";
      return false;
    }
    if (node.kind == LayoutNode::Kind::kField && node.field.bytes == 0) {
      why = "a repeated group cannot hold a field that takes the rest of the chunk";
      return false;
    }
  }
  return true;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

bool IsExtendedDirective(std::string_view line) {
  return line.substr(0, kExtendedDirective.size()) == kExtendedDirective &&
         Trim(line.substr(kExtendedDirective.size())).empty();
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
  const char* letter = "u";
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
      letter = "s";
      [[fallthrough]];
    case FieldKind::kHex:
      letter = spec.kind == FieldKind::kHex ? "x" : letter;
      [[fallthrough]];
    case FieldKind::kTruth:
      letter = spec.kind == FieldKind::kTruth ? "b" : letter;
      [[fallthrough]];
    case FieldKind::kFloat:
      letter = spec.kind == FieldKind::kFloat ? "f" : letter;
      [[fallthrough]];
    case FieldKind::kUnsigned:
      text = letter + std::to_string(spec.bits);
      break;
  }
  if (spec.bytes)
    text += ", " + std::to_string(spec.bytes) + (spec.bytes == 1 ? " byte" : " bytes");
  else if (spec.bits && spec.kind != FieldKind::kFourcc)
    text += ", " + std::to_string(spec.bits) + " bits";
  if (spec.add) text += ", plus " + std::to_string(spec.add);
  return text;
}

struct ExtParser::Open {
  LayoutNode* node;
};

ExtParser::ExtParser(DescriptionTables& tables)
    : tables_(tables), enums_(std::make_shared<std::vector<EnumDef>>()) {}

ExtParser::~ExtParser() = default;

void ExtParser::CloseAll() {
  open_.clear();
  inEnum_ = false;
}

std::string ExtParser::OnChunk(uint32_t index) {
  std::string note;
  if (!open_.empty() || inEnum_)
    note = std::to_string(open_.size() + (inEnum_ ? 1 : 0)) + " block(s) without end closed here";
  CloseAll();
  chunk_ = std::make_shared<ChunkLayout>();
  chunk_->enums = enums_;
  tables_.layouts[index] = chunk_;
  return note;
}

void ExtParser::Finish() {
  CloseAll();
  chunk_.reset();
}

LayoutBody* ExtParser::Target(std::string* why) {
  if (!chunk_) {
    *why = "before the first chunk line";
    return nullptr;
  }
  if (open_.empty()) return &chunk_->body;
  LayoutNode* node = open_.back().node;
  switch (node->kind) {
    case LayoutNode::Kind::kRepeat:
      return &node->body;
    case LayoutNode::Kind::kSwitch:
      if (node->cases.empty()) {
        *why = "inside a switch before its first case";
        return nullptr;
      }
      return &node->cases.back().body;
    default:
      *why = "inside a bits block only bit fields may stand";
      return nullptr;
  }
}

ExtLineResult ExtParser::Add(LayoutNode node, std::string detail) {
  std::string why;
  LayoutBody* body = Target(&why);
  if (!body) return {ExtLineResult::Kind::kMistake, why};
  if (!open_.empty() && open_.back().node->kind == LayoutNode::Kind::kRepeat) {
    if (!FixedSize(LayoutBody{node}, why)) return {ExtLineResult::Kind::kMistake, why};
  }
  const bool opens = node.kind == LayoutNode::Kind::kRepeat ||
                     node.kind == LayoutNode::Kind::kSwitch || node.kind == LayoutNode::Kind::kBits;
  if (opens && open_.size() >= kMaxDepth)
    return {ExtLineResult::Kind::kMistake, "blocks nested deeper than 16"};
  body->push_back(std::move(node));
  if (opens) open_.push_back({&body->back()});
  return {ExtLineResult::Kind::kRead, std::move(detail)};
}

ExtLineResult ExtParser::OnClassicField(uint8_t letter, uint8_t size, std::string_view name) {
  LayoutNode node;
  FieldSpec& f = node.field;
  f.name = std::string(name);
  if (letter == 'a') {
    f.kind = FieldKind::kClassicText;
    f.classicSize = size;
  } else {
    f.bits = size;
    f.bytes = size / 8u;
    switch (letter) {
      case 'u':
        f.kind = FieldKind::kUnsigned;
        break;
      case 's':
        f.kind = FieldKind::kSigned;
        break;
      case 'x':
        f.kind = FieldKind::kHex;
        break;
      case 'b':
        f.kind = FieldKind::kTruth;
        break;
      default:
        f.kind = FieldKind::kFloat;
        break;
    }
  }
  std::string detail = "field " + DescribeField(f) + ": " + Quoted(name);
  if (!open_.empty() && open_.back().node->kind == LayoutNode::Kind::kBits)
    return {ExtLineResult::Kind::kMistake, "a byte field inside a bits block"};
  return Add(std::move(node), std::move(detail));
}

ExtLineResult ExtParser::OnLine(std::string_view line) {
  if (inEnum_) return EnumLine(line);
  if (!line.empty() && line[0] == '#') return {ExtLineResult::Kind::kComment, "comment"};
  std::string_view rest;
  const std::string_view word = FirstWord(line, &rest);
  if (word == "skip" || word == "bits" || word == "repeat" || word == "switch" || word == "case" ||
      word == "else" || word == "end" || word == "enum") {
    if (rest.empty() || rest[0] != ':') return Keyword(word, Trim(rest));
  }
  if (line.find(':') != std::string_view::npos) return Field(line);
  return {ExtLineResult::Kind::kMistake, "not a line of the extended format"};
}

ExtLineResult ExtParser::Field(std::string_view line) {
  const size_t colon = line.find(':');
  std::string_view name = line.substr(colon + 1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  const bool inBits = !open_.empty() && open_.back().node->kind == LayoutNode::Kind::kBits;
  FieldSpec spec;
  std::string why;
  if (!ParseFieldHead(line.substr(0, colon), inBits, *enums_, spec, why))
    return {ExtLineResult::Kind::kMistake, why};
  spec.name = std::string(name);
  std::string detail =
      (inBits ? "bit field " : "field ") + DescribeField(spec) +
      (spec.enumIndex != kNoEnum ? ", enumeration " + (*enums_)[size_t(spec.enumIndex)].name
                                 : std::string()) +
      ": " + Quoted(name);
  if (inBits) {
    LayoutNode& bits = *open_.back().node;
    uint32_t used = 0;
    for (const FieldSpec& f : bits.bitFields) used += f.bits;
    if (used + spec.bits > bits.bitsWidth)
      return {ExtLineResult::Kind::kMistake,
              "more bits than the bits block's " + std::to_string(bits.bitsWidth)};
    bits.bitFields.push_back(std::move(spec));
    return {ExtLineResult::Kind::kRead, std::move(detail)};
  }
  LayoutNode node;
  node.field = std::move(spec);
  return Add(std::move(node), std::move(detail));
}

ExtLineResult ExtParser::EnumLine(std::string_view line) {
  if (Trim(line) == "end") {
    inEnum_ = false;
    return {ExtLineResult::Kind::kRead, "end of enumeration " + enums_->back().name};
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos)
    return {ExtLineResult::Kind::kMistake, "an enumeration line is VALUE: Name"};
  EnumEntry entry;
  std::string why;
  if (!ParseLiteral(line.substr(0, colon), entry.value, why))
    return {ExtLineResult::Kind::kMistake, why};
  std::string_view name = line.substr(colon + 1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  entry.name = std::string(name);
  enums_->back().entries.push_back(std::move(entry));
  return {ExtLineResult::Kind::kRead,
          "value " + Quoted(Trim(line.substr(0, colon))) + " = " + Quoted(name)};
}

ExtLineResult ExtParser::Keyword(std::string_view word, std::string_view rest) {
  using K = LayoutNode::Kind;
  const auto mistake = [](std::string why) {
    return ExtLineResult{ExtLineResult::Kind::kMistake, std::move(why)};
  };
  if (word == "enum") {
    if (rest.empty()) return mistake("enum needs a name");
    for (char c : rest)
      if (!IsEnumNameChar(c)) return mistake("not an enumeration name: " + Quoted(rest));
    if (FindEnum(*enums_, rest) != kNoEnum)
      return mistake("enumeration " + Quoted(rest) + " is defined already");
    enums_->push_back({std::string(rest), {}});
    inEnum_ = true;
    return {ExtLineResult::Kind::kRead, "enumeration " + std::string(rest)};
  }
  if (word == "end") {
    if (!rest.empty()) return mistake("nothing may follow end");
    if (open_.empty()) return mistake("end without a block");
    const K kind = open_.back().node->kind;
    open_.pop_back();
    return {ExtLineResult::Kind::kRead, kind == K::kRepeat   ? "end of repeat"
                                        : kind == K::kSwitch ? "end of switch"
                                                             : "end of bits"};
  }
  if (word == "case" || word == "else") {
    if (open_.empty() || open_.back().node->kind != K::kSwitch)
      return mistake(std::string(word) + " outside a switch");
    LayoutNode& sw = *open_.back().node;
    if (word == "else") {
      if (!rest.empty()) return mistake("nothing may follow else");
      for (const SwitchCase& c : sw.cases)
        if (c.values.empty()) return mistake("a second else");
      sw.cases.push_back({});
      return {ExtLineResult::Kind::kRead, "else"};
    }
    LiteralValue value;
    std::string why;
    if (!ParseLiteral(rest, value, why)) return mistake(why);
    // A case right after another case (or after the switch) shares its fields.
    if (sw.cases.empty() || !sw.cases.back().body.empty() || sw.cases.back().values.empty())
      sw.cases.push_back({});
    sw.cases.back().values.push_back(std::move(value));
    return {ExtLineResult::Kind::kRead, "case " + std::string(rest)};
  }
  LayoutNode node;
  if (word == "skip") {
    if (!ParseUnsigned(rest, node.skip) || node.skip == 0 || node.skip > UINT32_MAX)
      return mistake("skip takes a number of bytes from 1 up");
    node.kind = K::kSkip;
    return Add(std::move(node), "skip " + std::to_string(node.skip) + " bytes");
  }
  if (word == "bits") {
    uint64_t w = 0;
    if (!ParseUnsigned(rest, w) || (w != 8 && w != 16 && w != 24 && w != 32 && w != 64))
      return mistake("bits takes 8, 16, 24, 32 or 64");
    node.kind = K::kBits;
    node.bitsWidth = uint8_t(w);
    return Add(std::move(node), "bits block of " + std::to_string(w) + " bits");
  }
  if (word == "repeat") {
    node.kind = K::kRepeat;
    node.label = std::string(rest);
    return Add(std::move(node), "repeat to the end of the chunk" +
                                    (rest.empty() ? std::string() : ", rows " + Quoted(rest)));
  }
  // switch
  if (rest.empty()) return mistake("switch needs a field's name");
  node.kind = K::kSwitch;
  if (rest.size() >= 6 && rest[4] == ':' && rest[5] == ' ') {
    node.otherChunk = true;
    node.selectorChunk = uint32_t(uint8_t(rest[0])) | uint32_t(uint8_t(rest[1])) << 8 |
                         uint32_t(uint8_t(rest[2])) << 16 | uint32_t(uint8_t(rest[3])) << 24;
    node.selector = std::string(Trim(rest.substr(6)));
  } else {
    node.selector = std::string(rest);
  }
  std::string detail = node.otherChunk
                           ? "switch on field " + Quoted(node.selector) + " of the chunk " +
                                 Quoted(rest.substr(0, 4)) + " before"
                           : "switch on field " + Quoted(node.selector);
  return Add(std::move(node), std::move(detail));
}

}  // namespace descriptions
