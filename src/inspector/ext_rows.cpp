#include "inspector/ext_rows.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "inspector/ext_values.h"
#include "inspector/typed_fields.h"

namespace inspector {
namespace {

using descriptions::FieldKind;
using descriptions::FieldSpec;
using descriptions::LayoutBody;
using descriptions::LayoutNode;

// An entry of a repeated group larger than this is not decoded.
constexpr uint64_t kMaxEntryBytes = uint64_t(1) << 20;
// Bytes read of a text that runs to the chunk's end: enough to fill a cut display text.
constexpr size_t kMaxTextRead = 4 * kMaxShownChars + 8;
constexpr const char* kIncomplete = "(incomplete)";
constexpr size_t kBlockBytes = 64 * 1024;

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

uint64_t FixedBytes(const LayoutBody& body) {
  uint64_t bytes = 0;
  for (const LayoutNode& node : body) {
    switch (node.kind) {
      case LayoutNode::Kind::kField:
        bytes += node.field.bytes;
        break;
      case LayoutNode::Kind::kSkip:
        bytes += node.skip;
        break;
      case LayoutNode::Kind::kBits:
        bytes += node.bitsWidth / 8u;
        break;
      default:
        return 0;  // the parser keeps these out of repeated groups
    }
  }
  return bytes;
}

uint64_t RowsOf(const LayoutBody& body) {
  uint64_t rows = 0;
  for (const LayoutNode& node : body) {
    if (node.kind == LayoutNode::Kind::kField) ++rows;
    if (node.kind == LayoutNode::Kind::kBits)
      for (const FieldSpec& spec : node.bitFields) rows += spec.hidden ? 0 : 1;
  }
  return rows;
}

uint64_t Mask(uint8_t bits) {
  return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

class ExtRows final : public FieldRows {
 public:
  ExtRows(riff::ByteSource& source, uint64_t begin, uint32_t size,
          const descriptions::ChunkLayout& layout, std::string separator, OtherChunkValue other)
      : source_(source),
        end_(AvailableEnd(source, begin, begin + size)),
        layout_(layout),
        enums_(layout.enums ? *layout.enums : noEnums_),
        separator_(std::move(separator)),
        other_(std::move(other)),
        pos_(begin) {
    Walk(layout_.body, leading_, std::string(), true);
    other_ = nullptr;  // only the leading fields choose layouts; what it refers to may go
  }

  uint64_t size() const override { return leading_.size() + repeatRows_ + (trailer_ ? 1 : 0); }

  FieldItem Row(uint64_t index) override {
    if (index < leading_.size()) return leading_[size_t(index)];
    index -= leading_.size();
    if (index >= repeatRows_) return trailer_ ? *trailer_ : FieldItem{};
    const uint64_t entry = index / rowsPerEntry_;
    if (entry != cachedEntry_) {
      entryRows_.clear();
      pos_ = repeatStart_ + entry * entrySize_;
      walkEntry_ = entry;
      Walk(repeat_->body, entryRows_, EntryPrefix(entry), false);
      cachedEntry_ = entry;
    }
    const uint64_t row = index % rowsPerEntry_;
    return row < entryRows_.size() ? entryRows_[size_t(row)] : FieldItem{};
  }

  std::optional<SelectorValue> ValueOf(const std::string& name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::string EntryPrefix(uint64_t entry) const {
    const std::string number = std::to_string(entry + 1);
    return repeat_->label.empty() ? number + ": " : ShownText(repeat_->label) + " " + number + ": ";
  }

  // The n bytes at pos_ (all inside the chunk's readable bytes), from a block of the
  // chunk read ahead, so that rows read one after another cost one read per block.
  const uint8_t* Read(size_t n) {
    if (pos_ < blockAt_ || pos_ + n > blockAt_ + block_.size()) {
      const size_t want = size_t(
          std::min<uint64_t>(std::max<size_t>(n, kBlockBytes), end_ > pos_ ? end_ - pos_ : 0));
      block_.assign(std::max(want, n), 0);  // bytes the file no longer has read as 0
      source_.ReadAt(pos_, block_.data(), want);
      blockAt_ = pos_;
    }
    return block_.data() + (pos_ - blockAt_);
  }

  // Adds a row, unless the leading rows are full: then a last row says so and the walk
  // stops (false).
  bool Add(std::vector<FieldItem>& out, bool leading, FieldItem item) {
    if (leading && out.size() >= kMaxLeadingRows) {
      out.push_back({"\xE2\x80\xA6", "(more fields not shown)"});
      return false;
    }
    out.push_back(std::move(item));
    return true;
  }

  // A row of a field, with what scripts read of it; in a repeated group, its place there.
  FieldItem FieldRow(const std::string& prefix, const std::string& field, std::string value,
                     bool leading) const {
    std::string shown = ShownText(field);
    FieldItem item{prefix + shown, std::move(value)};
    if (!leading && repeat_)
      item.group = GroupPlace{ShownText(repeat_->label), walkEntry_ + 1, std::move(shown)};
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
    const uint32_t width = spec.bytes ? spec.bytes : uint32_t((spec.bits + 7) / 8);
    values_[spec.name] = {raw, width, spec.kind == FieldKind::kSigned, spec.bits};
  }

  // Decodes `body` from pos_, appending rows to `out`; false once the chunk's fields end.
  bool Walk(const LayoutBody& body, std::vector<FieldItem>& out, const std::string& prefix,
            bool leading) {
    for (const LayoutNode& node : body) {
      if (!Step(node, out, prefix, leading)) return false;
    }
    return true;
  }

  bool Step(const LayoutNode& node, std::vector<FieldItem>& out, const std::string& prefix,
            bool leading) {
    const uint64_t left = pos_ < end_ ? end_ - pos_ : 0;
    switch (node.kind) {
      case LayoutNode::Kind::kSkip:
        if (node.skip > left) return false;
        pos_ += node.skip;
        return true;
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
          Add(out, leading, FieldRow(prefix, first, kIncomplete, leading));
          return false;
        }
        const uint64_t word = LittleEndian(Read(width), width);
        pos_ += width;
        uint32_t shift = 0;
        for (const FieldSpec& spec : node.bitFields) {
          const uint64_t raw = shift >= 64 ? 0 : (word >> shift) & Mask(spec.bits);
          shift += spec.bits;
          if (spec.hidden) continue;
          Remember(spec, raw);
          if (!Add(out, leading, FieldRow(prefix, spec, raw, nullptr, 0, leading))) return false;
        }
        return true;
      }
      case LayoutNode::Kind::kField:
        return Field(node.field, left, out, prefix, leading);
      case LayoutNode::Kind::kRepeat:
        StartRepeat(node, left);
        return false;
      case LayoutNode::Kind::kSwitch:
        return Walk(Choose(node), out, prefix, leading);
    }
    return false;
  }

  bool Field(const FieldSpec& spec, uint64_t left, std::vector<FieldItem>& out,
             const std::string& prefix, bool leading) {
    if (left == 0) return false;
    if (spec.bytes == 0) {  // a text to the chunk's end: the last field
      const size_t n = size_t(
          std::min<uint64_t>(left, spec.kind == FieldKind::kClassicText ? 255 : kMaxTextRead));
      const uint8_t* bytes = Read(n);
      FieldItem item = FieldRow(prefix, spec, 0, bytes, n, leading);
      // The whole text may be as large as the chunk: it stays in the file.
      if (spec.kind == FieldKind::kTextRest) item.typed = TextInFile(pos_, left);
      Add(out, leading, std::move(item));
      pos_ = end_;
      return false;
    }
    if (spec.bytes > left) {
      FieldItem item = FieldRow(prefix, spec.name, kIncomplete, leading);
      item.type = ExtTypeName(spec);
      Add(out, leading, std::move(item));
      return false;
    }
    const uint8_t* bytes = Read(spec.bytes);
    const uint64_t raw = LittleEndian(bytes, std::min<uint32_t>(spec.bytes, 8));
    pos_ += spec.bytes;
    Remember(spec, raw);
    return Add(out, leading, FieldRow(prefix, spec, raw, bytes, spec.bytes, leading));
  }

  void StartRepeat(const LayoutNode& node, uint64_t left) {
    const uint64_t entrySize = FixedBytes(node.body);
    const uint64_t rows = RowsOf(node.body);
    if (entrySize == 0 || entrySize > kMaxEntryBytes || rows == 0) return;
    repeat_ = &node;
    repeatStart_ = pos_;
    entrySize_ = entrySize;
    rowsPerEntry_ = rows;
    uint64_t entries = left / entrySize;
    bool partial = left % entrySize != 0;
    if (!node.countField.empty()) {
      // As many entries as a field read before says, never past the chunk's end.
      if (const std::optional<SelectorValue> count = ValueOf(node.countField)) {
        if (count->raw <= entries) {
          entries = count->raw;
          partial = false;
        }
      }
    }
    repeatRows_ = entries * rows;
    if (partial) {
      trailer_ = FieldItem{EntryPrefix(entries).substr(0, EntryPrefix(entries).size() - 2),
                           "(incomplete: " + std::to_string(left % entrySize) + " of " +
                               std::to_string(entrySize) + " bytes)"};
      trailer_->group = GroupPlace{ShownText(node.label), entries + 1, {}};
    }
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
  const descriptions::ChunkLayout& layout_;
  const std::vector<descriptions::EnumDef> noEnums_;
  const std::vector<descriptions::EnumDef>& enums_;
  const std::string separator_;
  OtherChunkValue other_;
  const LayoutBody empty_;
  uint64_t pos_;
  std::vector<uint8_t> block_;
  uint64_t blockAt_ = 0;
  std::vector<FieldItem> leading_;
  std::unordered_map<std::string, SelectorValue> values_;

  const LayoutNode* repeat_ = nullptr;
  uint64_t repeatStart_ = 0, entrySize_ = 0, rowsPerEntry_ = 1, repeatRows_ = 0;
  std::optional<FieldItem> trailer_;
  uint64_t cachedEntry_ = UINT64_MAX;
  uint64_t walkEntry_ = 0;  // the entry whose rows are being read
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
