#include "descriptions/ext_parser.h"

#include <algorithm>
#include <cctype>

#include "descriptions/ext_expr.h"
#include "descriptions/layout_shape.h"
#include "riff/fourcc.h"

namespace descriptions {
namespace {

constexpr size_t kMaxDepth = 16;
constexpr char kWildcard = '#';

// The first word of a line (up to a space, TAB or colon) and the rest after it.
std::string_view FirstWord(std::string_view line, std::string_view* rest) {
  size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ':') ++end;
  if (rest) *rest = line.substr(end);
  return line.substr(0, end);
}

bool IsKeyword(std::string_view word) {
  return word == "skip" || word == "bits" || word == "repeat" || word == "count" ||
         word == "switch" || word == "case" || word == "else" || word == "end" || word == "enum" ||
         word == "order" || word == "in" || word == "subchunks" || word == "size" || word == "at" ||
         word == "like";
}

// Where a line's name begins: after its first colon outside quotes and brackets.
size_t NameColon(std::string_view line) {
  bool quoted = false;
  int brackets = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '[') ++brackets;
    if (c == ']' && brackets > 0) --brackets;
    if (c == ':' && brackets == 0) return i;
  }
  return std::string_view::npos;
}

// Whether a group may hold the node; a group whose entries give their own size (`sized`)
// may hold fields of any size.
bool FitsRepeat(const LayoutNode& node, bool sized, std::string& why) {
  if (!sized && node.kind == LayoutNode::Kind::kRepeat) {
    why = "a repeat stands in a group only where its entries give their size (size)";
    return false;
  }
  if (!sized && node.kind == LayoutNode::Kind::kSkip && !node.skipBytes.items.empty()) {
    why = "a skip of computed bytes stands in a group only where its entries give their size";
    return false;
  }
  if (!sized && node.kind == LayoutNode::Kind::kAt) {
    why = "an at block stands in a group only where its entries give their size (size)";
    return false;
  }
  if (!sized && node.kind == LayoutNode::Kind::kField &&
      (node.field.bytes == 0 || node.field.kind == FieldKind::kPrefixedText ||
       node.field.terminated)) {
    why = "a repeated group cannot hold a field whose size is not fixed";
    return false;
  }
  return true;
}

uint32_t WidthBytes(const FieldSpec& f) {
  return f.bytes ? f.bytes : static_cast<uint32_t>((f.bits + 7) / 8);
}

std::string TypeWords(const FieldSpec& f) {
  return std::to_string(f.bits) + "-bit " +
         (f.kind == FieldKind::kSigned   ? "signed"
          : f.kind == FieldKind::kFourcc ? "fourcc"
                                         : "unsigned");
}

ExtLineResult Mistake(std::string why) {
  return ExtLineResult{ExtLineResult::Kind::kMistake, std::move(why)};
}

// A line read as meant, unless `problem` says otherwise.
ExtLineResult WarnIf(ExtLineResult r, const std::string& problem) {
  if (r.kind == ExtLineResult::Kind::kRead && !problem.empty())
    r = {ExtLineResult::Kind::kWarning, problem};
  return r;
}

}  // namespace

bool IsExtendedDirective(std::string_view line) {
  return line.substr(0, kExtendedDirective.size()) == kExtendedDirective &&
         Trim(line.substr(kExtendedDirective.size())).empty();
}

struct ExtParser::Open {
  LayoutNode* node;        // null for an order block
  bool bigEndian = false;  // an order block's order
  bool ended = false;      // the body's fields so far reach the chunk's end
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
  chunkIndex_ = index;
  chunkId_ = tables_.chunkDefs[index].id;
  uint8_t wild = 0;
  for (int i = 0; i < 4; ++i)
    if (static_cast<char>(chunkId_ >> (8 * i) & 0xFF) == kWildcard)
      wild |= static_cast<uint8_t>(1u << i);
  tables_.wildcards[index] = wild;
  tables_.holds[index] = 0;
  chunkLayouts_[chunkId_] = chunk_;
  likeOther_ = false;
  topEnded_ = false;
  fields_.clear();
  return note;
}

void ExtParser::Finish() {
  CloseAll();
  chunk_.reset();
}

bool ExtParser::BigEndianHere() const {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it)
    if (!it->node) return it->bigEndian;
  return false;
}

bool& ExtParser::EndedHere() {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it)
    if (it->node) return it->ended;
  return topEnded_;
}

LayoutNode* ExtParser::Innermost() {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it)
    if (it->node) return it->node;
  return nullptr;
}

LayoutBody* ExtParser::Target(std::string* why) {
  if (!chunk_) {
    *why = "before the first chunk line";
    return nullptr;
  }
  if (likeOther_) {
    *why = "a chunk laid out like another has no fields of its own";
    return nullptr;
  }
  LayoutNode* node = Innermost();
  if (!node) return &chunk_->body;
  switch (node->kind) {
    case LayoutNode::Kind::kRepeat:
    case LayoutNode::Kind::kAt:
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

const LayoutNode* ExtParser::OpenRepeat() const {
  for (const Open& o : open_)
    if (o.node && o.node->kind == LayoutNode::Kind::kRepeat) return o.node;
  return nullptr;
}

ExtLineResult ExtParser::Add(LayoutNode node, std::string detail) {
  std::string why;
  LayoutBody* body = Target(&why);
  if (!body) return {ExtLineResult::Kind::kMistake, why};
  if (const LayoutNode* repeat = OpenRepeat();
      repeat && !FitsRepeat(node, !repeat->entrySize.items.empty(), why))
    return {ExtLineResult::Kind::kMistake, why};
  const bool opens = node.kind == LayoutNode::Kind::kRepeat ||
                     node.kind == LayoutNode::Kind::kSwitch ||
                     node.kind == LayoutNode::Kind::kBits || node.kind == LayoutNode::Kind::kAt;
  if (opens && open_.size() >= kMaxDepth)
    return {ExtLineResult::Kind::kMistake, "blocks nested deeper than 16"};
  ExtLineResult result{ExtLineResult::Kind::kRead, std::move(detail)};
  bool& ended = EndedHere();
  if (ended) {
    result.kind = ExtLineResult::Kind::kWarning;
    result.detail =
        "never read: a field before it runs to the chunk's end (a text without length or a "
        "repeat without count); move it up or give the repeat a count";
  }
  if (node.kind == LayoutNode::Kind::kField && RunsToEnd(node.field)) ended = true;
  body->push_back(std::move(node));
  if (opens) open_.push_back({&body->back()});
  return result;
}

void ExtParser::NoteField(const FieldSpec& spec) {
  if (spec.hidden) return;
  fields_[spec.name] = spec;
  chunkFields_[chunkId_][spec.name] = spec;
}

std::string ExtParser::RangeProblem(const LiteralValue& value, const FieldSpec& field) const {
  if (value.isGuid)
    return field.kind == FieldKind::kGuid ? std::string() : "a GUID for a field that is no guid";
  if (field.kind == FieldKind::kGuid) return "a guid field takes GUID values";
  const uint32_t width = WidthBytes(field);
  if (value.isText) {
    if (value.text.size() > width)
      return "the text " + Quoted(value.text) + " is longer than the field's " +
             std::to_string(width) + (width == 1 ? " byte" : " bytes");
    return {};
  }
  const uint8_t bits = field.bits;
  if (bits == 0 || bits >= 64) return {};
  bool fits;
  if (field.kind == FieldKind::kSigned) {
    const auto v = static_cast<int64_t>(value.number);
    fits = v >= -(int64_t{1} << (bits - 1)) && v < (int64_t{1} << (bits - 1));
  } else {
    fits = value.number < (uint64_t{1} << bits);
  }
  if (fits) return {};
  return "the value " +
         (field.kind == FieldKind::kSigned ? std::to_string(static_cast<int64_t>(value.number))
                                           : std::to_string(value.number)) +
         " does not fit the " + TypeWords(field) + " field";
}

std::string ExtParser::EnumRangeProblem(const FieldSpec& field) {
  if (field.enumIndex == kNoEnum) return {};
  const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(field.enumIndex)) << 24 |
                       static_cast<uint64_t>(field.bits) << 16 |
                       static_cast<uint64_t>(field.kind) << 8 |
                       static_cast<uint64_t>(field.bytes & 0xFF);
  if (!enumWidthsChecked_.insert(key).second) return {};
  const EnumDef& def = (*enums_)[static_cast<size_t>(field.enumIndex)];
  for (const EnumEntry& e : def.entries) {
    std::string why = RangeProblem(e.value, field);
    if (!why.empty()) return "enumeration " + def.name + ": " + why;
  }
  return {};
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
    f.bigEndian = BigEndianHere();
  }
  std::string detail = "field " + DescribeField(f) + ": " + Quoted(name);
  const LayoutNode* inner = Innermost();
  if (inner && inner->kind == LayoutNode::Kind::kBits)
    return {ExtLineResult::Kind::kMistake, "a byte field inside a bits block"};
  const FieldSpec copy = f;
  ExtLineResult r = Add(std::move(node), std::move(detail));
  if (r.kind != ExtLineResult::Kind::kMistake) NoteField(copy);
  return r;
}

ExtLineResult ExtParser::OnLine(std::string_view line) {
  if (inEnum_) return EnumLine(line);
  if (!line.empty() && line[0] == '#') return {ExtLineResult::Kind::kComment, "comment"};
  if (!line.empty() && line[0] == ' ') {
    // Spaces where TABs belong: read the line, but say so.
    std::string_view trimmed = line;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    std::string_view rest;
    const std::string_view word = FirstWord(trimmed, &rest);
    if ((IsKeyword(word) && (rest.empty() || rest[0] != ':')) ||
        (!trimmed.empty() && trimmed[0] == '=')) {
      ExtLineResult r = OnLine(trimmed);
      if (r.kind == ExtLineResult::Kind::kRead || r.kind == ExtLineResult::Kind::kWarning) {
        r.kind = ExtLineResult::Kind::kWarning;
        r.detail = "spaces before a keyword: indent with TABs (read as " + r.detail + ")";
      }
      return r;
    }
  }
  if (!line.empty() && line[0] == '=') return Derived(line);
  std::string_view rest;
  const std::string_view word = FirstWord(line, &rest);
  if (IsKeyword(word) && (rest.empty() || rest[0] != ':')) return Keyword(word, Trim(rest));
  if (line.find(':') != std::string_view::npos) return Field(line);
  return {ExtLineResult::Kind::kMistake, "not a line of the extended format"};
}

ExtLineResult ExtParser::Derived(std::string_view line) {
  const size_t colon = NameColon(line);
  if (colon == std::string_view::npos)
    return {ExtLineResult::Kind::kMistake, "a derived value is = EXPRESSION: Name"};
  LayoutNode node;
  node.kind = LayoutNode::Kind::kDerived;
  std::string why;
  if (!ParseExpr(line.substr(1, colon - 1), node.derived, why))
    return {ExtLineResult::Kind::kMistake, why};
  std::string_view name = line.substr(colon + 1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  node.field.name = std::string(name);
  std::string unknown;
  for (const std::string& f : ExprFields(node.derived))
    if (!fields_.count(f) && unknown.empty()) unknown = f;
  ExtLineResult r = Add(std::move(node), std::string("derived value ") + Quoted(name));
  if (r.kind == ExtLineResult::Kind::kRead && !unknown.empty()) {
    r.kind = ExtLineResult::Kind::kWarning;
    r.detail = "no field " + Quoted(unknown) + " before this line in the chunk";
  }
  return r;
}

ExtLineResult ExtParser::Field(std::string_view line) {
  const size_t colon = line.find(':');
  std::string_view name = line.substr(colon + 1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  LayoutNode* inner = Innermost();
  const bool inBits = inner && inner->kind == LayoutNode::Kind::kBits;
  FieldSpec spec;
  std::string why;
  const auto findEnum = [this](std::string_view n) {
    const auto it = enumNames_.find(std::string(n));
    return it == enumNames_.end() ? kNoEnum : it->second;
  };
  if (!ParseFieldHead(line.substr(0, colon), inBits, findEnum, *enums_, spec, why))
    return {ExtLineResult::Kind::kMistake, why};
  {
    // Inside "order big", fields are big-endian unless their type says "le".
    const std::string_view head = Trim(line.substr(0, colon));
    const std::string_view type = head.substr(0, head.find_first_of(" \t+*/\""));
    const bool saysLittle = type.size() >= 4 && type.substr(type.size() - 2) == "le";
    // GUIDs and FOURCCs keep their own byte order: a FOURCC is four characters.
    if (!inBits && !saysLittle && BigEndianHere() && spec.kind != FieldKind::kGuid &&
        spec.kind != FieldKind::kFourcc)
      spec.bigEndian = true;
  }
  spec.name = std::string(name);
  std::string detail = (inBits ? "bit field " : "field ") + DescribeField(spec) +
                       (spec.enumIndex != kNoEnum
                            ? ", enumeration " + (*enums_)[static_cast<size_t>(spec.enumIndex)].name
                            : std::string()) +
                       ": " + Quoted(name);
  std::string enumProblem = EnumRangeProblem(spec);
  if (!spec.encodingField.empty() && !fields_.count(spec.encodingField))
    enumProblem = "by: no field " + Quoted(spec.encodingField) +
                  " before this line in the chunk; the text is shown as stored";
  if (!spec.lengthField.empty() && !fields_.count(spec.lengthField))
    enumProblem = "no field " + Quoted(spec.lengthField) +
                  " before this line in the chunk gives the text's length";
  ExtLineResult r;
  if (inBits) {
    uint32_t used = 0;
    for (const FieldSpec& f : inner->bitFields) used += f.bits;
    if (used + spec.bits > inner->bitsWidth)
      return {ExtLineResult::Kind::kMistake,
              "more bits than the bits block's " + std::to_string(inner->bitsWidth)};
    NoteField(spec);
    inner->bitFields.push_back(std::move(spec));
    r = {ExtLineResult::Kind::kRead, std::move(detail)};
  } else {
    const FieldSpec copy = spec;
    LayoutNode node;
    node.field = std::move(spec);
    r = Add(std::move(node), std::move(detail));
    if (r.kind != ExtLineResult::Kind::kMistake) NoteField(copy);
  }
  if (r.kind == ExtLineResult::Kind::kRead && !enumProblem.empty())
    r = {ExtLineResult::Kind::kWarning, enumProblem};
  return r;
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
  const std::string value = Quoted(Trim(line.substr(0, colon)));
  if (!enums_->back().Add(std::move(entry)))
    return {ExtLineResult::Kind::kWarning,
            "the value " + value + " is named above already; this name is never shown"};
  return {ExtLineResult::Kind::kRead, "value " + value + " = " + Quoted(name)};
}

ExtLineResult ExtParser::Keyword(std::string_view word, std::string_view rest) {
  if (word == "enum") return EnumKeyword(rest);
  if (word == "in" || word == "like" || word == "subchunks") return ChunkKeyword(word, rest);
  if (word == "order") return OrderKeyword(rest);
  if (word == "end") return EndKeyword(rest);
  if (word == "case" || word == "else") return CaseKeyword(word, rest);
  if (word == "repeat" || word == "count" || word == "size") return RepeatKeyword(word, rest);
  if (word == "skip" || word == "bits" || word == "at") return BytesKeyword(word, rest);
  return SwitchKeyword(rest);
}

// enum NAME: the lines up to end name values.
ExtLineResult ExtParser::EnumKeyword(std::string_view rest) {
  if (rest.empty()) return Mistake("enum needs a name");
  for (char c : rest)
    if (!IsEnumNameChar(c)) return Mistake("not an enumeration name: " + Quoted(rest));
  if (!enumNames_.emplace(std::string(rest), static_cast<int32_t>(enums_->size())).second)
    return Mistake("enumeration " + Quoted(rest) + " is defined already");
  enums_->push_back({std::string(rest), {}, {}, {}});
  inEnum_ = true;
  return {ExtLineResult::Kind::kRead, "enumeration " + std::string(rest)};
}

// in, like and subchunks: lines about the chunk as a whole.
ExtLineResult ExtParser::ChunkKeyword(std::string_view word, std::string_view rest) {
  if (word == "in") {
    if (!chunk_ || !open_.empty())
      return Mistake("in stands among a chunk's lines, outside blocks");
    if (rest.empty() || rest.size() > 4)
      return Mistake("in takes a list type of 1 to 4 characters");
    uint32_t type = 0;
    for (size_t i = 0; i < 4; ++i)
      type |= static_cast<uint32_t>(static_cast<uint8_t>(i < rest.size() ? rest[i] : ' ') | 0x20)
              << (8 * i);
    tables_.scopes[chunkIndex_] = type;
    return {ExtLineResult::Kind::kRead,
            "the chunk is described only inside lists of type " + Quoted(rest)};
  }
  if (word == "like") {
    if (!chunk_ || !open_.empty() || !chunk_->body.empty() || likeOther_)
      return Mistake("like stands among a chunk's lines, before any field");
    if (rest.size() > 4 || rest.empty())
      return Mistake("like takes the id of a chunk described above: like id3");
    char id[4] = {' ', ' ', ' ', ' '};
    for (size_t i = 0; i < rest.size(); ++i) id[i] = rest[i];
    const uint32_t other = riff::MakeFourCC(id[0], id[1], id[2], id[3]);
    const auto it = chunkLayouts_.find(other);
    if (other == chunkId_ || it == chunkLayouts_.end())
      return Mistake("like: no chunk " + Quoted(rest) + " is described above in this file");
    tables_.layouts[chunkIndex_] = it->second;
    chunkLayouts_[chunkId_] = it->second;
    chunkFields_[chunkId_] = chunkFields_[other];
    likeOther_ = true;
    return {ExtLineResult::Kind::kRead,
            "laid out as the chunk " + Quoted(rest) + " above: the same fields"};
  }
  if (!chunk_ || !open_.empty())
    return Mistake("subchunks stands among a chunk's lines, outside blocks");
  uint64_t at = 0;
  if (!ParseUnsigned(rest, at) || at > UINT32_MAX - 1)
    return Mistake("subchunks takes the byte of the data where they begin, from 0 up");
  tables_.holds[chunkIndex_] = static_cast<uint32_t>(at) + 1;
  tables_.anyHolds = true;
  return {ExtLineResult::Kind::kRead,
          "the data holds subchunks from byte " + std::to_string(at) + " on, shown as child nodes"};
}

ExtLineResult ExtParser::OrderKeyword(std::string_view rest) {
  using K = LayoutNode::Kind;
  if (rest != "big" && rest != "little") return Mistake("order takes big or little");
  if (!chunk_) return Mistake("before the first chunk line");
  if (open_.size() >= kMaxDepth) return Mistake("blocks nested deeper than 16");
  const LayoutNode* inner = Innermost();
  if (inner && inner->kind == K::kBits) return Mistake("order stands outside bits blocks");
  open_.push_back({nullptr, rest == "big"});
  return {ExtLineResult::Kind::kRead, std::string(rest) + "-endian fields up to its end"};
}

// end: closes the innermost block, and says what may be wrong with a repeat it ends.
ExtLineResult ExtParser::EndKeyword(std::string_view rest) {
  using K = LayoutNode::Kind;
  if (!rest.empty()) return Mistake("nothing may follow end");
  if (open_.empty()) return Mistake("end without a block");
  const Open closed = open_.back();
  open_.pop_back();
  if (!closed.node) return {ExtLineResult::Kind::kRead, "end of byte order"};
  const K kind = closed.node->kind;
  if (kind == K::kRepeat) {
    const LayoutNode& r = *closed.node;
    // A repeat inside a group is read with its group's entry, at once, as sized ones are.
    const bool nested = OpenRepeat() != nullptr;
    if (r.countField.empty() && !r.fixedCount && r.countExpr.items.empty()) EndedHere() = true;
    std::string unknown;
    for (const std::string& f : ExprFields(r.entrySize))
      if (!fields_.count(f) && unknown.empty()) unknown = f;
    if (!unknown.empty())
      return {ExtLineResult::Kind::kWarning,
              "end of repeat: its size names no field " + Quoted(unknown) + "; it shows one entry"};
    EntryShape shape;
    std::string why;
    const bool sized = !r.entrySize.items.empty() || nested;
    if (!ShapeOf(r.body, shape, &why, sized))
      return {ExtLineResult::Kind::kWarning, "end of repeat: " + why + "; it shows no rows"};
    if (nested && shape.rows == 0)
      return {ExtLineResult::Kind::kWarning,
              "end of repeat: its entries show no row; it shows nothing"};
    if (sized ? shape.rows == 0 : shape.bytes == 0)
      return {ExtLineResult::Kind::kWarning,
              "end of repeat: its entries take no bytes; it shows no rows"};
    return {ExtLineResult::Kind::kRead, "end of repeat"};
  }
  return {ExtLineResult::Kind::kRead, kind == K::kSwitch ? "end of switch"
                                      : kind == K::kAt   ? "end of at"
                                                         : "end of bits"};
}

ExtLineResult ExtParser::CaseKeyword(std::string_view word, std::string_view rest) {
  using K = LayoutNode::Kind;
  LayoutNode* inner = Innermost();
  if (!inner || inner->kind != K::kSwitch || open_.back().node != inner)
    return Mistake(std::string(word) + " outside a switch");
  LayoutNode& sw = *inner;
  open_.back().ended = false;
  if (word == "else") {
    if (!rest.empty()) return Mistake("nothing may follow else");
    for (const SwitchCase& c : sw.cases)
      if (c.values.empty()) return Mistake("a second else");
    sw.cases.push_back({});
    return {ExtLineResult::Kind::kRead, "else"};
  }
  LiteralValue value;
  std::string why;
  if (!ParseLiteral(rest, value, why)) return Mistake(why);
  std::string problem;
  const auto& known = sw.otherChunk ? chunkFields_[sw.selectorChunk] : fields_;
  if (const auto it = known.find(sw.selector); it != known.end())
    problem = RangeProblem(value, it->second);
  // A case right after another case (or after the switch) shares its fields.
  if (sw.cases.empty() || !sw.cases.back().body.empty() || sw.cases.back().values.empty())
    sw.cases.push_back({});
  sw.cases.back().values.push_back(std::move(value));
  return WarnIf({ExtLineResult::Kind::kRead, "case " + std::string(rest)},
                problem.empty() ? problem : "case " + std::string(rest) + ": " + problem);
}

// repeat, and the count and size right after it.
ExtLineResult ExtParser::RepeatKeyword(std::string_view word, std::string_view rest) {
  using K = LayoutNode::Kind;
  LayoutNode* inner = Innermost();
  if (word == "size") {
    if (!inner || inner->kind != K::kRepeat || open_.back().node != inner || !inner->body.empty() ||
        !inner->entrySize.items.empty())
      return Mistake("size stands right after its repeat line (or its count)");
    if (OpenRepeat() != inner)
      return Mistake("a repeat inside a group reads its entries one after another: no size");
    std::string why;
    if (rest.empty() || !ParseExpr(rest, inner->entrySize, why))
      return Mistake(why.empty() ? "size needs an expression of the entry's fields" : why);
    if (inner->entrySize.isTemplate) {
      inner->entrySize = {};
      return Mistake("size takes a number, not a text");
    }
    return {ExtLineResult::Kind::kRead,
            "entries of " + std::string(rest) + " bytes each, read one after another"};
  }
  if (word == "count") {
    if (!inner || inner->kind != K::kRepeat || open_.back().node != inner || !inner->body.empty() ||
        !inner->countField.empty() || inner->fixedCount || !inner->countExpr.items.empty())
      return Mistake("count stands right after its repeat line (or its size)");
    if (rest.empty()) return Mistake("count needs a number, a field's name or an expression");
    uint64_t n = 0;
    if (std::isdigit(static_cast<uint8_t>(rest[0])) && ParseUnsigned(rest, n)) {
      inner->fixedCount = true;
      inner->count = n;
      return {ExtLineResult::Kind::kRead, std::to_string(n) + " entries"};
    }
    if (rest.find('[') != std::string_view::npos) {
      std::string why;
      if (!ParseExpr(rest, inner->countExpr, why)) return Mistake(why);
      if (inner->countExpr.isTemplate) {
        inner->countExpr = {};
        return Mistake("count takes a number, not a text");
      }
      std::string problem;
      for (const std::string& f : ExprFields(inner->countExpr))
        if (!fields_.count(f) && problem.empty())
          problem = "count: no field " + Quoted(f) + " before this line in the chunk";
      return WarnIf({ExtLineResult::Kind::kRead, "as many entries as " + std::string(rest)},
                    problem);
    }
    inner->countField = std::string(rest);
    return WarnIf(
        {ExtLineResult::Kind::kRead, "as many entries as field " + Quoted(rest) + " says"},
        fields_.count(inner->countField)
            ? std::string()
            : "count: no field " + Quoted(rest) +
                  " before this line in the chunk; the group runs to the chunk's end");
  }
  LayoutNode node;
  node.kind = K::kRepeat;
  node.label = std::string(rest);
  return Add(std::move(node), "repeat" + (rest.empty() ? std::string() : ", rows " + Quoted(rest)));
}

// skip, bits and at: where bytes are read.
ExtLineResult ExtParser::BytesKeyword(std::string_view word, std::string_view rest) {
  using K = LayoutNode::Kind;
  LayoutNode* inner = Innermost();
  LayoutNode node;
  if (word == "skip" && inner && inner->kind == K::kBits) {
    LayoutNode& bits = *inner;
    uint64_t n = 0;
    uint32_t used = 0;
    for (const FieldSpec& f : bits.bitFields) used += f.bits;
    if (!ParseUnsigned(rest, n) || n == 0 || used + n > bits.bitsWidth)
      return Mistake("skip in a bits block takes 1 up to the bits left (" +
                     std::to_string(bits.bitsWidth - used) + ")");
    FieldSpec gap;
    gap.bits = static_cast<uint8_t>(n);
    gap.hidden = true;
    bits.bitFields.push_back(std::move(gap));
    return {ExtLineResult::Kind::kRead, "skip " + std::to_string(n) + " bits"};
  }
  if (word == "skip" && rest.find('[') != std::string_view::npos) {
    std::string why;
    if (!ParseExpr(rest, node.skipBytes, why) || node.skipBytes.isTemplate)
      return Mistake(why.empty() ? "skip takes a number of bytes or an expression of fields" : why);
    std::string unknown;
    for (const std::string& f : ExprFields(node.skipBytes))
      if (!fields_.count(f) && unknown.empty()) unknown = f;
    node.kind = K::kSkip;
    return WarnIf(Add(std::move(node), "skip as many bytes as " + std::string(rest)),
                  unknown.empty() ? std::string()
                                  : "skip: no field " + Quoted(unknown) +
                                        " before this line in the chunk; reading stops here");
  }
  if (word == "skip") {
    if (!ParseUnsigned(rest, node.skip) || node.skip == 0 || node.skip > UINT32_MAX)
      return Mistake("skip takes a number of bytes from 1 up");
    node.kind = K::kSkip;
    return Add(std::move(node), "skip " + std::to_string(node.skip) + " bytes");
  }
  if (word == "bits") {
    uint64_t w = 0;
    if (!ParseUnsigned(rest, w) || (w != 8 && w != 16 && w != 24 && w != 32 && w != 64))
      return Mistake("bits takes 8, 16, 24, 32 or 64");
    node.kind = K::kBits;
    node.bitsWidth = static_cast<uint8_t>(w);
    node.bigEndian = BigEndianHere();
    return Add(std::move(node), "bits block of " + std::to_string(w) + " bits" +
                                    (node.bigEndian ? ", big-endian" : ""));
  }
  std::string why;
  if (rest.empty() || !ParseExpr(rest, node.place, why) || node.place.isTemplate)
    return Mistake(why.empty() ? "at needs an expression of fields read before: at [Offset]" : why);
  std::string unknown;
  for (const std::string& f : ExprFields(node.place))
    if (!fields_.count(f) && unknown.empty()) unknown = f;
  node.kind = K::kAt;
  return WarnIf(Add(std::move(node), "fields read from byte " + std::string(rest) +
                                         " of the chunk's data, up to its end"),
                unknown.empty() ? std::string()
                                : "at: no field " + Quoted(unknown) +
                                      " before this line in the chunk; the block is never read");
}

ExtLineResult ExtParser::SwitchKeyword(std::string_view rest) {
  using K = LayoutNode::Kind;
  LayoutNode node;
  if (rest.empty()) return Mistake("switch needs a field's name");
  node.kind = K::kSwitch;
  if (rest.size() >= 6 && rest[4] == ':' && rest[5] == ' ') {
    node.otherChunk = true;
    node.selectorChunk = riff::MakeFourCC(rest[0], rest[1], rest[2], rest[3]);
    node.selector = std::string(Trim(rest.substr(6)));
  } else {
    node.selector = std::string(rest);
  }
  std::string problem;
  if (node.otherChunk) {
    const auto it = chunkFields_.find(node.selectorChunk);
    if (it == chunkFields_.end())
      problem = "switch: the chunk " + Quoted(rest.substr(0, 4)) +
                " has no description above in this file, so no case is ever chosen";
    else if (!it->second.count(node.selector))
      problem = "switch: the chunk " + Quoted(rest.substr(0, 4)) + " has no field " +
                Quoted(node.selector);
  } else if (!fields_.count(node.selector)) {
    problem = "switch: no field " + Quoted(node.selector) +
              " before this line in the chunk, so only its else is read";
  }
  std::string detail = node.otherChunk
                           ? "switch on field " + Quoted(node.selector) + " of the chunk " +
                                 Quoted(rest.substr(0, 4)) + " before"
                           : "switch on field " + Quoted(node.selector);
  return WarnIf(Add(std::move(node), std::move(detail)), problem);
}

}  // namespace descriptions
