#include "inspector/ext_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "descriptions/ext_expr.h"
#include "descriptions/layout_shape.h"
#include "inspector/ext_values.h"
#include "inspector/typed_fields.h"

namespace inspector {
namespace {

using descriptions::FieldKind;
using descriptions::FieldSpec;
using descriptions::LayoutBody;
using descriptions::LayoutNode;

// An entry of a repeated group larger than this is not decoded.
constexpr uint64_t kMaxEntryBytes = uint64_t{1} << 20;
// Bytes read of a text that runs to the chunk's end.
constexpr size_t kMaxTextRead = 4 * kMaxValueChars + 8;
// Bytes shown in hexadecimal of a field that runs to the chunk's end; the dump has all.
constexpr uint64_t kMaxHexBytes = 4096;
constexpr const char* kIncomplete = "(incomplete)";
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kAtBlockBytes = 4096;
// Bytes searched for the NUL that ends a text; a longer text runs to the end.
constexpr uint64_t kMaxTerminatorSearch = uint64_t{1} << 20;

// The end of the readable bytes of [begin, end): `end` when the file holds them all,
// else where the file ends, found with a few one-byte reads.
uint64_t AvailableEnd(riff::ByteSource& source, uint64_t begin, uint64_t end) {
  uint8_t b;
  if (end <= begin || source.ReadAt(end - 1, &b, 1) == 1) return end;
  uint64_t lo = begin, hi = end - 1;  // the first unreadable byte lies in [lo, hi]
  while (lo < hi) {
    const uint64_t mid = lo + (hi - lo) / 2;
    if (source.ReadAt(mid, &b, 1) == 1) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

uint64_t Number(const uint8_t* bytes, size_t count, bool bigEndian) {
  if (!bigEndian) return LittleEndian(bytes, count);
  uint64_t v = 0;
  for (size_t i = 0; i < count && i < 8; ++i) v = v << 8 | bytes[i];
  return v;
}

// A big-endian number of 7 bits a byte (the top bit of each byte is left out).
uint64_t Syncsafe(const uint8_t* bytes, size_t count) {
  uint64_t v = 0;
  for (size_t i = 0; i < count && i < 8; ++i) v = v << 7 | (bytes[i] & 0x7F);
  return v;
}

// Rows in runs: those decoded at once, and those of a repeated group, decoded an entry
// at a time when asked for.
struct Segment {
  uint64_t firstRow = 0;
  std::vector<FieldItem> items;        // decoded rows, when no repeat
  const LayoutNode* repeat = nullptr;  // a repeated group
  uint64_t start = 0, entrySize = 0, rowsPerEntry = 0, entries = 0;
  uint64_t Rows() const { return repeat ? entries * rowsPerEntry : items.size(); }
};

class ExtRows final : public FieldRows {
 public:
  ExtRows(riff::ByteSource& source, uint64_t begin, uint32_t size,
          const descriptions::ChunkLayout& layout, std::string separator, OtherChunkValue other)
      : source_(source),
        end_(AvailableEnd(source, begin, begin + size)),
        cutByFile_(end_ < begin + size),
        layout_(layout),
        enums_(layout.enums ? *layout.enums : noEnums_),
        separator_(std::move(separator)),
        other_(std::move(other)),
        begin_(begin),
        pos_(begin),
        limit_(end_) {
    segments_.emplace_back();
    Walk(layout_.body, std::string(), true);
    other_ = nullptr;  // only the leading fields choose layouts; what it refers to may go
    uint64_t row = 0;
    for (Segment& s : segments_) {
      s.firstRow = row;
      row += s.Rows();
    }
    rows_ = row;
  }

  uint64_t size() const override { return rows_; }

  FieldItem Row(uint64_t index) override {
    if (index >= rows_) return {};
    const auto it = std::upper_bound(segments_.begin(), segments_.end(), index,
                                     [](uint64_t i, const Segment& s) { return i < s.firstRow; });
    const Segment& seg = *(it - 1);
    index -= seg.firstRow;
    if (!seg.repeat) return seg.items[static_cast<size_t>(index)];
    const uint64_t entry = index / seg.rowsPerEntry;
    if (&seg != cachedSegment_ || entry != cachedEntry_) {
      entryRows_.clear();
      pos_ = seg.start + entry * seg.entrySize;
      inEntry_ = true;
      walkRepeat_ = seg.repeat;
      walkEntry_ = entry;
      Walk(seg.repeat->body, EntryPrefix(*seg.repeat, entry), false);
      inEntry_ = false;
      cachedSegment_ = &seg;
      cachedEntry_ = entry;
    }
    const uint64_t row = index % seg.rowsPerEntry;
    return row < entryRows_.size() ? entryRows_[static_cast<size_t>(row)] : FieldItem{};
  }

  std::unordered_map<std::string, SelectorValue> TakeValues() { return std::move(values_); }

  std::optional<SelectorValue> ValueOf(const std::string& name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

 private:
  static std::string EntryPrefix(const LayoutNode& repeat, uint64_t entry) {
    const std::string number = std::to_string(entry + 1);
    return repeat.label.empty() ? number + ": " : ShownText(repeat.label) + " " + number + ": ";
  }

  // The n bytes at pos_ (all inside the chunk's readable bytes), from a block of the
  // chunk read ahead, so that rows read one after another cost one read per block.
  const uint8_t* Read(size_t n) {
    if (pos_ < blockAt_ || pos_ + n > blockAt_ + block_.size()) {
      const size_t want = static_cast<size_t>(
          std::min<uint64_t>(std::max<size_t>(n, atDepth_ ? kAtBlockBytes : kBlockBytes),
                             end_ > pos_ ? end_ - pos_ : 0));
      block_.assign(std::max(want, n), 0);  // bytes the file no longer has read as 0
      source_.ReadAt(pos_, block_.data(), want);
      blockAt_ = pos_;
    }
    return block_.data() + (pos_ - blockAt_);
  }

  std::vector<FieldItem>& Out(bool leading) {
    return leading ? segments_.back().items : entryRows_;
  }

  // Adds a row, unless the leading rows are full: then a last row says so and the walk
  // stops (false).
  bool Add(bool leading, FieldItem item) {
    if (leading && leadingRows_ >= kMaxLeadingRows) {
      Out(leading).push_back({"\xE2\x80\xA6", "(more fields not shown)"});
      capped_ = true;
      return false;
    }
    if (leading) ++leadingRows_;
    Out(leading).push_back(std::move(item));
    return true;
  }

  // A row of a field, with what scripts read of it; in a repeated group, its place there.
  FieldItem FieldRow(const std::string& prefix, const std::string& field, std::string value,
                     bool leading) const {
    std::string shown = ShownText(field);
    // A field without a name is its entry's value: "Value 2", not "Value 2: ".
    FieldItem item{shown.empty() ? WithoutColon(prefix) : prefix + shown, std::move(value)};
    if ((!leading || inEntry_) && walkRepeat_)
      item.group = GroupPlace{ShownText(walkRepeat_->label), walkEntry_ + 1,
                              shown.empty() ? WithoutColon(innerPrefix_) : innerPrefix_ + shown};
    return item;
  }
  static std::string WithoutColon(const std::string& prefix) {
    return prefix.size() >= 2 && prefix.compare(prefix.size() - 2, 2, ": ") == 0
               ? prefix.substr(0, prefix.size() - 2)
               : prefix;
  }
  FieldItem IncompleteRow(const std::string& prefix, const FieldSpec& spec, bool leading) const {
    FieldItem item = FieldRow(prefix, spec.name, kIncomplete, leading);
    item.type = ExtTypeName(spec);
    return item;
  }
  FieldItem FieldRow(const std::string& prefix, const FieldSpec& spec, uint64_t raw,
                     const uint8_t* bytes, size_t count, bool leading) const {
    FieldItem item = FieldRow(prefix, spec.name,
                              ExtValueText(spec, raw, bytes, count, enums_, separator_), leading);
    item.type = ExtTypeName(spec);
    item.typed = ExtTypedValue(spec, raw, bytes, count);
    if (const std::string* name = MatchedEnumName(spec, raw, enums_))
      item.enumName = ShownText(*name);
    return item;
  }

  void Remember(const FieldSpec& spec, uint64_t raw) {
    if (!SelectsLayout(spec)) return;
    const uint32_t width = spec.bytes ? spec.bytes : static_cast<uint32_t>((spec.bits + 7) / 8);
    values_[spec.name] = {raw, width, spec.kind == FieldKind::kSigned, spec.bits};
    kinds_[spec.name] = spec.kind;
    if (sizeNamesLeft_.erase(spec.name) && sizeNamesLeft_.empty()) BoundEntry();
  }

  // Once an entry has read the fields its size names, its fields end where it ends.
  void BoundEntry() {
    const std::optional<double> size = descriptions::Evaluate(
        walkRepeat_->entrySize, [this](const std::string& name) { return NumberOf(name); });
    if (size && *size == std::floor(*size) && *size >= static_cast<double>(pos_ - entryStart_) &&
        *size <= static_cast<double>(end_ - entryStart_))
      limit_ = entryStart_ + static_cast<uint64_t>(*size);
  }

  std::optional<double> NumberOf(const std::string& name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    const SelectorValue& v = it->second;
    if (v.isSigned && v.bits > 0 && v.bits < 64 && (v.raw >> (v.bits - 1) & 1))
      return static_cast<double>(static_cast<int64_t>(v.raw | ~uint64_t{0} << v.bits));
    return static_cast<double>(v.raw);
  }

  // Decodes `body` from pos_, adding rows; false once the chunk's fields end.
  bool Walk(const LayoutBody& body, const std::string& prefix, bool leading) {
    for (const LayoutNode& node : body) {
      if (!Step(node, prefix, leading)) return false;
    }
    return true;
  }

  bool Step(const LayoutNode& node, const std::string& prefix, bool leading) {
    const uint64_t left = pos_ < limit_ ? limit_ - pos_ : 0;
    switch (node.kind) {
      case LayoutNode::Kind::kSkip: {
        uint64_t bytes = node.skip;
        if (!node.skipBytes.items.empty()) {
          // As many bytes as earlier fields say: unknown, negative or past the end stops.
          const std::optional<double> n = descriptions::Evaluate(
              node.skipBytes, [this](const std::string& name) { return NumberOf(name); });
          if (!n || *n < 0 || *n != std::floor(*n) || *n > static_cast<double>(left)) return false;
          bytes = static_cast<uint64_t>(*n);
        }
        if (bytes > left) return false;
        pos_ += bytes;
        return true;
      }
      case LayoutNode::Kind::kBits: {
        if (left == 0) return false;
        std::string first;
        for (const FieldSpec& spec : node.bitFields) {
          if (spec.hidden) continue;
          first = spec.name;
          break;
        }
        const uint32_t width = node.bitsWidth / 8u;
        if (width > left) {
          Add(leading, FieldRow(prefix, first, kIncomplete, leading));
          return false;
        }
        const uint64_t word = Number(Read(width), width, node.bigEndian);
        pos_ += width;
        uint32_t shift = 0;
        for (const FieldSpec& spec : node.bitFields) {
          const uint64_t raw = shift >= 64 ? 0 : (word >> shift) & Mask(spec.bits);
          shift += spec.bits;
          if (spec.hidden) continue;
          Remember(spec, raw);
          if (!Add(leading, FieldRow(prefix, spec, raw, nullptr, 0, leading))) return false;
        }
        return true;
      }
      case LayoutNode::Kind::kField:
        return Field(node.field, left, prefix, leading);
      case LayoutNode::Kind::kDerived:
        return Add(leading, FieldRow(prefix, node.field.name, DerivedValue(node), leading));
      case LayoutNode::Kind::kRepeat:
        if (!inEntry_) return StartRepeat(node, left);
        return leading && NestedRepeat(node, prefix);
      case LayoutNode::Kind::kSwitch:
        return Walk(Choose(node), prefix, leading);
      case LayoutNode::Kind::kAt:
        At(node, prefix, leading);
        return !capped_;
    }
    return false;
  }

  // Fields read from another place of the chunk; reading goes on where it was. A place
  // that is not known or lies outside the chunk shows nothing.
  void At(const LayoutNode& node, const std::string& prefix, bool leading) {
    const std::optional<double> place = descriptions::Evaluate(
        node.place, [this](const std::string& name) { return NumberOf(name); });
    if (!place || *place < 0 || *place != std::floor(*place) ||
        *place >= static_cast<double>(end_ - begin_))
      return;
    const uint64_t pos = pos_, limit = limit_;
    const std::unordered_set<std::string> sizeNames = std::move(sizeNamesLeft_);
    sizeNamesLeft_.clear();
    pos_ = begin_ + static_cast<uint64_t>(*place);
    limit_ = end_;
    // Places read elsewhere have a block of their own, smaller, so that entries that each
    // look far away do not read the entries' block again each time.
    if (atDepth_++ == 0) {
      std::swap(block_, atBlock_);
      std::swap(blockAt_, atBlockAt_);
    }
    Walk(node.body, prefix, leading);
    if (--atDepth_ == 0) {
      std::swap(block_, atBlock_);
      std::swap(blockAt_, atBlockAt_);
    }
    pos_ = pos;
    limit_ = limit;
    sizeNamesLeft_ = sizeNames;
  }

  std::string DerivedValue(const LayoutNode& node) const {
    if (node.derived.isTemplate) {
      const auto text = descriptions::Render(
          node.derived, [this](const std::string& name) -> std::optional<std::string> {
            const auto it = values_.find(name);
            if (it == values_.end()) return std::nullopt;
            const auto kind = kinds_.find(name);
            if (kind != kinds_.end() &&
                (kind->second == FieldKind::kFourcc || kind->second == FieldKind::kText)) {
              uint8_t b[8] = {};
              const uint32_t width = std::min<uint32_t>(it->second.widthBytes, 8);
              for (uint32_t i = 0; i < width; ++i)
                b[i] = static_cast<uint8_t>(it->second.raw >> (8 * i));
              return kind->second == FieldKind::kFourcc ? FourccText(b, 4)
                                                        : ShownText(UpToNul(b, width));
            }
            const std::optional<double> n = NumberOf(name);
            return n ? DerivedText(*n, separator_) : std::string();
          });
      return text ? ShownText(*text, kMaxValueChars) : "(no value)";
    }
    const std::optional<double> v = descriptions::Evaluate(
        node.derived, [this](const std::string& name) { return NumberOf(name); });
    return v ? DerivedText(*v, separator_) : "(no value)";
  }

  bool Field(const FieldSpec& spec, uint64_t left, const std::string& prefix, bool leading) {
    if (limit_ < end_ && left < std::max<uint64_t>(spec.bytes, spec.prefixBytes)) {
      // A sized entry too small for its fields: the group ends after it.
      entryOverrun_ = true;
      Add(leading, IncompleteRow(prefix, spec, leading));
      return false;
    }
    if (left == 0) return false;
    if (spec.kind == FieldKind::kPrefixedText) {
      if (spec.prefixBytes > left) {
        Add(leading, IncompleteRow(prefix, spec, leading));
        return false;
      }
      const uint64_t length = Number(Read(spec.prefixBytes), spec.prefixBytes, spec.bigEndian);
      pos_ += spec.prefixBytes;
      const uint64_t room = left - spec.prefixBytes;
      const size_t n = static_cast<size_t>(std::min<uint64_t>({length, room, kMaxTextRead}));
      const uint8_t* bytes = Read(n);
      FieldItem item = FieldRow(prefix, spec, 0, bytes, n, leading);
      if (length > room && item.value) *item.value += " (incomplete)";
      pos_ += std::min(length, room);
      return Add(leading, std::move(item)) && length <= room;
    }
    if (spec.kind == FieldKind::kByteCount) {
      Add(leading, FieldRow(prefix, spec, left, nullptr, 0, leading));
      pos_ = limit_;
      return false;
    }
    if (!spec.lengthField.empty()) {
      // As many bytes as an earlier field says; the chunk may end first.
      const std::optional<SelectorValue> v = ValueOf(spec.lengthField);
      const uint64_t length = v ? v->raw : 0;
      const size_t n = static_cast<size_t>(std::min<uint64_t>({length, left, kMaxTextRead}));
      FieldSpec sized = spec;
      sized.lengthField.clear();
      FieldItem item = FieldRow(prefix, sized, 0, Read(n), n, leading);
      if (length > left && item.value) *item.value += " (incomplete)";
      pos_ += std::min(length, left);
      return Add(leading, std::move(item)) && length <= left;
    }
    if (!spec.encodingField.empty()) {
      // The encoding is the one the field's value counts to; as stored when none.
      FieldSpec chosen = spec;
      chosen.encodingField.clear();
      chosen.encoding = descriptions::TextEncoding::kAsStored;
      if (const std::optional<SelectorValue> v = ValueOf(spec.encodingField);
          v && v->raw < spec.encodings.size())
        chosen.encoding = spec.encodings[static_cast<size_t>(v->raw)];
      return Field(chosen, left, prefix, leading);
    }
    if (spec.terminated) {
      const uint64_t length = TerminatedLength(left, spec.encoding);
      const size_t n = static_cast<size_t>(std::min<uint64_t>(length, kMaxTextRead));
      const uint8_t* bytes = Read(n);
      FieldItem item = FieldRow(prefix, spec, 0, bytes, n, leading);
      pos_ += length;
      return Add(leading, std::move(item)) && pos_ < limit_;
    }
    if (spec.bytes == 0) {  // a text or bytes to the chunk's end: the last field
      const uint64_t cap = spec.kind == FieldKind::kClassicText ? 255
                           : spec.kind == FieldKind::kBytes     ? kMaxHexBytes
                                                                : kMaxTextRead;
      const size_t n = static_cast<size_t>(std::min<uint64_t>(left, cap));
      const uint8_t* bytes = Read(n);
      FieldItem item = FieldRow(prefix, spec, 0, bytes, n, leading);
      if (spec.kind == FieldKind::kBytes && left > n && item.value) *item.value += " \xE2\x80\xA6";
      // The whole text may be as large as the chunk: it stays in the file.
      if (spec.kind == FieldKind::kTextRest) item.typed = TextInFile(pos_, left);
      Add(leading, std::move(item));
      pos_ = limit_;
      return false;
    }
    if (spec.bytes > left) {
      Add(leading, IncompleteRow(prefix, spec, leading));
      return false;
    }
    const uint8_t* bytes = Read(spec.bytes);
    // A text keeps its bytes in file order, as a FOURCC does, to compare with case texts.
    const uint64_t raw = spec.syncsafe ? Syncsafe(bytes, spec.bytes)
                                       : Number(bytes, std::min<uint32_t>(spec.bytes, 8),
                                                spec.bigEndian && spec.kind != FieldKind::kText);
    pos_ += spec.bytes;
    Remember(spec, raw);
    return Add(leading, FieldRow(prefix, spec, raw, bytes, spec.bytes, leading));
  }

  // The bytes of a text from pos_ up to and with its first NUL (two zero bytes at an even
  // place in UTF-16), or all `left` when none is found.
  uint64_t TerminatedLength(uint64_t left, descriptions::TextEncoding encoding) {
    const bool wide = encoding == descriptions::TextEncoding::kUtf16Le ||
                      encoding == descriptions::TextEncoding::kUtf16Be ||
                      encoding == descriptions::TextEncoding::kUtf16Bom;
    const uint64_t unit = wide ? 2 : 1;
    const uint64_t searched = std::min(left, kMaxTerminatorSearch);
    const uint64_t start = pos_;
    uint64_t found = left;
    for (uint64_t at = 0; at + unit <= searched;) {
      pos_ = start + at;
      const uint64_t chunk = std::min<uint64_t>(kBlockBytes, searched - at) / unit * unit;
      const uint8_t* b = Read(static_cast<size_t>(chunk));
      for (uint64_t i = 0; i < chunk; i += unit) {
        if (b[i] == 0 && (unit == 1 || b[i + 1] == 0)) {
          found = at + i + unit;
          break;
        }
      }
      if (found != left) break;
      at += chunk;
    }
    pos_ = start;
    return found;
  }

  // Lays out a repeated group from pos_; true when fields after it are read.
  bool StartRepeat(const LayoutNode& node, uint64_t left) {
    if (!node.entrySize.items.empty()) return SizedRepeat(node, CountOf(node));
    descriptions::EntryShape shape;
    if (!descriptions::ShapeOf(node.body, shape) || shape.bytes == 0 ||
        shape.bytes > kMaxEntryBytes || shape.rows == 0)
      return false;
    uint64_t fit = left / shape.bytes;
    const std::optional<uint64_t> count = CountOf(node);
    Segment seg;
    seg.repeat = &node;
    seg.start = pos_;
    seg.entrySize = shape.bytes;
    seg.rowsPerEntry = shape.rows;
    const bool counted = count && *count <= fit;
    seg.entries = counted ? *count : fit;
    const uint64_t remainder = counted ? 0 : left - fit * shape.bytes;
    // Entries the file no longer holds, though the chunk's size or the count has them: the
    // first one says so, even where none of its bytes is left.
    const bool cut = !counted && limit_ == end_ && cutByFile_ && (!count || *count > fit);
    segments_.push_back(std::move(seg));
    segments_.emplace_back();
    pos_ += segments_[segments_.size() - 2].entries * shape.bytes;
    if (remainder || cut) {
      const std::string prefix = EntryPrefix(node, fit);
      FieldItem trailer{prefix.substr(0, prefix.size() - 2),
                        "(incomplete: " + std::to_string(remainder) + " of " +
                            std::to_string(shape.bytes) + " bytes)"};
      trailer.group = GroupPlace{ShownText(node.label), fit + 1, {}};
      Out(true).push_back(std::move(trailer));
    }
    return counted;
  }

  // A repeat inside an entry of a sized group: its entries are read at once, one after
  // another from pos_, up to its count or where the enclosing fields end; each must show
  // a row (so the leading rows' cap bounds them). True when all counted entries were read.
  bool NestedRepeat(const LayoutNode& node, const std::string& prefix) {
    descriptions::EntryShape shape;
    const std::optional<uint64_t> count = CountOf(node);
    const bool counted =
        node.fixedCount || !node.countExpr.items.empty() || !node.countField.empty();
    if (!descriptions::ShapeOf(node.body, shape, nullptr, true) || shape.rows == 0 ||
        (counted && !count))
      return false;
    const std::string outer = innerPrefix_;
    uint64_t entry = 0;
    bool read = true;
    for (; read && pos_ < limit_ && (!count || entry < *count); ++entry) {
      const size_t rows = leadingRows_;
      const std::string place = EntryPrefix(node, entry);
      innerPrefix_ = outer + place;
      read = Walk(node.body, prefix + place, true) && !capped_ && !entryOverrun_ &&
             leadingRows_ > rows;
    }
    innerPrefix_ = outer;
    return read && count && entry == *count;
  }

  // How many entries a group's count says it has; none when it has no count or its
  // fields are unknown.
  std::optional<uint64_t> CountOf(const LayoutNode& node) const {
    if (node.fixedCount) return node.count;
    if (!node.countExpr.items.empty()) {
      const std::optional<double> v = descriptions::Evaluate(
          node.countExpr, [this](const std::string& name) { return NumberOf(name); });
      if (v && *v >= 0 && *v == std::floor(*v))
        return *v >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(*v);
      return std::nullopt;
    }
    if (!node.countField.empty()) {
      if (const std::optional<SelectorValue> c = ValueOf(node.countField)) return c->raw;
    }
    return std::nullopt;
  }

  // A group whose entries each take as many bytes as their own fields say: read one after
  // another, up to its count, the chunk's end, an entry that does not fit, or (without a
  // count) a zero byte where an entry would begin (padding). Their rows are decoded at
  // once, as far as leading rows go. True when the counted entries were all read and
  // fields after the group are read.
  bool SizedRepeat(const LayoutNode& node, std::optional<uint64_t> count) {
    const bool counted =
        node.fixedCount || !node.countExpr.items.empty() || !node.countField.empty();
    descriptions::EntryShape shape;
    if (!descriptions::ShapeOf(node.body, shape, nullptr, true) || shape.rows == 0 ||
        (counted && !count)) {
      pos_ = end_;
      return false;
    }
    walkRepeat_ = &node;
    inEntry_ = true;
    const std::vector<std::string> sizeNames = descriptions::ExprFields(node.entrySize);
    uint64_t entry = 0;
    for (; pos_ < end_ && (!count || entry < *count); ++entry) {
      const uint64_t start = pos_;
      const uint64_t left = end_ - start;
      if (!counted && *Read(1) == 0) {
        FieldItem padding = FieldRow("", "Padding", std::to_string(left) + " bytes", true);
        padding.group.reset();
        Add(true, std::move(padding));
        break;
      }
      walkEntry_ = entry;
      const std::string prefix = EntryPrefix(node, entry);
      entryStart_ = start;
      limit_ = end_;
      sizeNamesLeft_ = {sizeNames.begin(), sizeNames.end()};
      if (sizeNamesLeft_.empty()) BoundEntry();
      Walk(node.body, prefix, true);
      limit_ = end_;
      const bool sizeRead = sizeNamesLeft_.empty();  // else the size would be an earlier entry's
      sizeNamesLeft_.clear();
      if (capped_ || !sizeRead || entryOverrun_) break;
      const std::optional<double> size = descriptions::Evaluate(
          node.entrySize, [this](const std::string& name) { return NumberOf(name); });
      if (!size || *size != std::floor(*size) || *size < static_cast<double>(pos_ - start) ||
          *size <= 0)
        break;
      if (*size > static_cast<double>(left)) {
        FieldItem cut{
            prefix.substr(0, prefix.size() - 2),
            "(incomplete: " + std::to_string(left) + " of " + DerivedText(*size, ".") + " bytes)"};
        cut.group = GroupPlace{ShownText(node.label), entry + 1, {}};
        Add(true, std::move(cut));
        break;
      }
      pos_ = start + static_cast<uint64_t>(*size);
    }
    inEntry_ = false;
    walkRepeat_ = nullptr;
    if (count && entry == *count) return true;
    pos_ = end_;
    return false;
  }

  const LayoutBody& Choose(const LayoutNode& node) {
    std::optional<SelectorValue> value;
    if (node.otherChunk) {
      if (other_) value = other_(node.selectorChunk, node.selector);
    } else {
      value = ValueOf(node.selector);
    }
    const LayoutBody* fallback = &empty_;
    for (const auto& c : node.cases) {
      if (c.values.empty()) {
        fallback = &c.body;
        continue;
      }
      if (!value) continue;
      for (const auto& literal : c.values) {
        if (descriptions::LiteralMatches(literal, value->raw, value->widthBytes, value->isSigned,
                                         value->bits))
          return c.body;
      }
    }
    return *fallback;
  }

  riff::ByteSource& source_;
  const uint64_t end_;
  const bool cutByFile_;  // the file ends before the chunk's data does
  const descriptions::ChunkLayout& layout_;
  const std::vector<descriptions::EnumDef> noEnums_;
  const std::vector<descriptions::EnumDef>& enums_;
  const std::string separator_;
  OtherChunkValue other_;
  const LayoutBody empty_;
  const uint64_t begin_;
  uint64_t pos_;
  uint64_t limit_;  // where the fields being read end: the chunk's end, or a sized entry's
  uint64_t entryStart_ = 0;
  std::unordered_set<std::string> sizeNamesLeft_;  // fields the entry's size needs, not yet read
  bool capped_ = false;                            // the leading rows are full
  bool entryOverrun_ = false;                      // a sized entry's fields ran past its size
  std::vector<uint8_t> block_;
  uint64_t blockAt_ = 0;
  std::vector<uint8_t> atBlock_;  // the block of the places at blocks read
  uint64_t atBlockAt_ = 0;
  int atDepth_ = 0;
  std::vector<Segment> segments_;
  uint64_t rows_ = 0;
  size_t leadingRows_ = 0;
  bool inEntry_ = false;
  std::unordered_map<std::string, SelectorValue> values_;
  std::unordered_map<std::string, FieldKind> kinds_;

  const Segment* cachedSegment_ = nullptr;
  uint64_t cachedEntry_ = UINT64_MAX;
  std::string innerPrefix_;                 // the places of repeats inside the entry
  const LayoutNode* walkRepeat_ = nullptr;  // the group whose entry is being read
  uint64_t walkEntry_ = 0;                  // and that entry
  std::vector<FieldItem> entryRows_;
};

}  // namespace

std::unique_ptr<FieldRows> MakeExtRows(riff::ByteSource& source, uint64_t begin, uint32_t size,
                                       const descriptions::ChunkLayout& layout,
                                       std::string decimalSeparator, OtherChunkValue other) {
  return std::make_unique<ExtRows>(source, begin, size, layout, std::move(decimalSeparator),
                                   std::move(other));
}

std::optional<SelectorValue> ExtFieldValue(riff::ByteSource& source, uint64_t begin, uint32_t size,
                                           const descriptions::ChunkLayout& layout,
                                           const std::string& name) {
  return ExtRows(source, begin, size, layout, ".", {}).ValueOf(name);
}

}  // namespace inspector

namespace inspector {

std::unordered_map<std::string, SelectorValue> ExtFieldValues(
    riff::ByteSource& source, uint64_t begin, uint32_t size,
    const descriptions::ChunkLayout& layout) {
  return ExtRows(source, begin, size, layout, ".", {}).TakeValues();
}

}  // namespace inspector
