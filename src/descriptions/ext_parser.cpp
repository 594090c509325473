#include "descriptions/ext_parser.h"

#include <algorithm>

namespace descriptions {
namespace {

constexpr size_t kMaxDepth = 16;

// The first word of a line (up to a space, TAB or colon) and the rest after it.
std::string_view FirstWord(std::string_view line, std::string_view* rest) {
  size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ':') ++end;
  if (rest) *rest = line.substr(end);
  return line.substr(0, end);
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

}  // namespace

bool IsExtendedDirective(std::string_view line) {
  return line.substr(0, kExtendedDirective.size()) == kExtendedDirective &&
         Trim(line.substr(kExtendedDirective.size())).empty();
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
  if (word == "skip" || word == "bits" || word == "repeat" || word == "count" || word == "switch" ||
      word == "case" || word == "else" || word == "end" || word == "enum") {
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
  if (word == "skip" && !open_.empty() && open_.back().node->kind == K::kBits) {
    LayoutNode& bits = *open_.back().node;
    uint64_t n = 0;
    uint32_t used = 0;
    for (const FieldSpec& f : bits.bitFields) used += f.bits;
    if (!ParseUnsigned(rest, n) || n == 0 || used + n > bits.bitsWidth)
      return mistake("skip in a bits block takes 1 up to the bits left (" +
                     std::to_string(bits.bitsWidth - used) + ")");
    FieldSpec gap;
    gap.bits = uint8_t(n);
    gap.hidden = true;
    bits.bitFields.push_back(std::move(gap));
    return {ExtLineResult::Kind::kRead, "skip " + std::to_string(n) + " bits"};
  }
  if (word == "count") {
    if (open_.empty() || open_.back().node->kind != K::kRepeat ||
        !open_.back().node->body.empty() || !open_.back().node->countField.empty())
      return mistake("count stands right after its repeat line");
    if (rest.empty()) return mistake("count needs a field's name");
    open_.back().node->countField = std::string(rest);
    return {ExtLineResult::Kind::kRead, "as many entries as field " + Quoted(rest) + " says"};
  }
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
