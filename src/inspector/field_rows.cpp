#include "inspector/field_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "inspector/chunk_references.h"
#include "inspector/display_text.h"
#include "inspector/ext_rows.h"
#include "inspector/ext_values.h"

namespace inspector {
namespace {

constexpr uint32_t kTextLimit = 255;
constexpr uint32_t kCheckpointEvery = 256;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The bytes a field consumes from the running count: its size shifted right, the size
// read as a signed 8-bit number for the number types; a text field's size as unsigned.
uint32_t CountedBytes(char type, uint8_t size) {
  if (type == 'a') return static_cast<uint32_t>(size) >> 3;
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(size)) >> 3);
}

// The NUL-terminated text at an offset of the buffer, looked at no further than `max`
// bytes; `cut` tells whether it goes on.
std::string_view BoundedTextAt(const descriptions::DescriptionTables& tables, uint32_t offset,
                               size_t max, bool& cut) {
  cut = false;
  if (offset >= tables.defText.size()) return {};
  const auto* begin = reinterpret_cast<const char*>(tables.defText.data()) + offset;
  const size_t room = tables.defText.size() - offset;
  const size_t look = std::min(room, max);
  const void* nul = std::memchr(begin, 0, look);
  if (nul) return {begin, static_cast<size_t>(static_cast<const char*>(nul) - begin)};
  cut = look < room && begin[look] != 0;
  return {begin, look};
}

// The classic field loop, one field at a time: where a field is read and what the loop
// has counted before it. The position never depends on the bytes read, so any row can be
// found from the nearest checkpoint without reading the rows before it.
struct LoopState {
  uint64_t pos = 0;
  uint32_t count = 0;
  uint32_t limit = 0;
};

// The classic loop's step over one field; false when the loop stops after it.
bool Advance(LoopState& s, const descriptions::FieldDef& field) {
  if (field.type == 'a') {
    s.limit = std::min(s.limit, kTextLimit);
    s.pos += s.limit;
  } else if (CountedBytes(field.type, field.size) <= 8) {
    s.pos += CountedBytes(field.type, field.size);
  }
  s.count += CountedBytes(field.type, field.size);
  return s.count < s.limit;
}

class ClassicRows final : public FieldRows {
 public:
  ClassicRows(riff::ByteSource& source, uint64_t dataOffset,
              const descriptions::DescriptionTables& tables, const descriptions::ChunkDef& chunk,
              uint32_t chunkSize, std::string separator)
      : source_(source), tables_(tables), chunk_(chunk), separator_(std::move(separator)) {
    LoopState state{dataOffset, 0, chunkSize};
    for (uint32_t i = 0; i < chunk.fieldCount; ++i) {
      if (i % kCheckpointEvery == 0) checkpoints_.push_back(state);
      const bool more = Advance(state, tables.Field(chunk, i));
      rows_ = i + 1;
      if (!more) break;
    }
  }

  uint64_t size() const override { return rows_; }

  FieldItem Row(uint64_t index) override {
    LoopState state;
    if (cursorRow_ == index) {
      state = cursor_;
    } else {
      state = checkpoints_[static_cast<size_t>(index / kCheckpointEvery)];
      for (uint64_t i = index - index % kCheckpointEvery; i < index; ++i)
        Advance(state, tables_.Field(chunk_, static_cast<uint32_t>(i)));
    }
    const descriptions::FieldDef field = tables_.Field(chunk_, static_cast<uint32_t>(index));
    FieldItem item = Decode(field, state);
    Advance(state, field);
    cursor_ = state;
    cursorRow_ = index + 1;
    return item;
  }

 private:
  FieldItem Decode(const descriptions::FieldDef& field, const LoopState& s) {
    FieldItem item;
    bool cut = false;
    const std::string_view name =
        BoundedTextAt(tables_, field.nameOfs, 4 * kMaxShownChars + 4, cut);
    item.name = ShownText(name);
    if (cut && item.name.size() >= 3 && item.name.compare(item.name.size() - 3, 3, kEllipsis) != 0)
      item.name += kEllipsis;
    uint8_t buffer[kTextLimit + 1] = {};
    item.type = ClassicTypeName(field.type, field.size);
    if (field.type == 'a') {
      const uint32_t limit = std::min(s.limit, kTextLimit);
      const size_t read = source_.ReadAt(s.pos, buffer, limit);
      item.value = TextFieldText(field.size, buffer, read);
      item.typed.kind = TypedValue::Kind::kText;
      item.typed.text = *item.value;  // the whole text: a classic text holds 255 bytes at most
    } else {
      const uint32_t width = CountedBytes(field.type, field.size);
      if (width <= 8) {
        // A value that the file does not hold whole: the chunk runs past its end.
        if (source_.ReadAt(s.pos, buffer, width) < width) {
          item.value = kIncompleteValue;
        } else {
          item.value = NumberText(field.type, field.size, buffer, separator_);
          item.typed = ClassicTypedValue(field.type, field.size, buffer);
        }
      }
    }
    return item;
  }

  riff::ByteSource& source_;
  const descriptions::DescriptionTables& tables_;
  const descriptions::ChunkDef& chunk_;
  const std::string separator_;
  std::vector<LoopState> checkpoints_;
  uint64_t rows_ = 0;
  LoopState cursor_;
  uint64_t cursorRow_ = UINT64_MAX;
};

}  // namespace

std::unordered_map<std::string, SelectorValue> ClassicFieldValues(
    riff::ByteSource& source, uint64_t dataOffset, const descriptions::DescriptionTables& tables,
    const descriptions::ChunkDef& chunk, uint32_t chunkSize) {
  LoopState s{dataOffset, 0, chunkSize};
  std::unordered_map<std::string, SelectorValue> found;
  for (uint32_t i = 0; i < chunk.fieldCount; ++i) {
    const descriptions::FieldDef field = tables.Field(chunk, i);
    const uint32_t width = CountedBytes(field.type, field.size);
    if (field.type != 'a' && field.type != 'f' && width >= 1 && width <= 8) {
      uint8_t bytes[8] = {};
      source.ReadAt(s.pos, bytes, width);
      const uint64_t raw = LittleEndian(bytes, width);
      found[std::string(tables.TextAt(field.nameOfs))] =
          SelectorValue{raw, width, field.type == 's', static_cast<uint8_t>(width * 8)};
    }
    if (!Advance(s, field)) break;
  }
  return found;
}

std::string ShownText(std::string_view raw, size_t maxChars) {
  // Four bytes at most per character: look at no more than that.
  size_t take = std::min(raw.size(), 4 * maxChars + 4);
  bool cut = take < raw.size();
  // Do not split a UTF-8 sequence.
  if (cut) {
    for (int back = 0; back < 3 && take > 0 && (static_cast<uint8_t>(raw[take]) & 0xC0) == 0x80;
         ++back)
      --take;
  }
  std::string text = ToDisplayText(raw.substr(0, take));
  size_t chars = 0, at = 0;
  while (at < text.size()) {
    if (chars == maxChars) {
      text.resize(at);
      cut = true;
      break;
    }
    ++chars;
    ++at;
    while (at < text.size() && (static_cast<uint8_t>(text[at]) & 0xC0) == 0x80) ++at;
  }
  if (cut) text += kEllipsis;
  return text;
}

std::unique_ptr<FieldRows> MakeFieldRows(riff::ByteSource& source, uint64_t dataOffset,
                                         const descriptions::DescriptionTables& tables,
                                         const descriptions::ChunkDef& chunk, uint32_t chunkSize,
                                         std::string decimalSeparator, SiblingFinder siblings,
                                         ChunkReferences* references) {
  const descriptions::ChunkLayout* layout = tables.Layout(chunk);
  if (!layout) {
    return std::make_unique<ClassicRows>(source, dataOffset, tables, chunk, chunkSize,
                                         std::move(decimalSeparator));
  }
  OtherChunkValue other;
  if (siblings) {
    // Each chunk referred to is decoded once, however many switches ask for its fields.
    auto own = references ? nullptr : std::make_shared<ChunkReferences>(source, tables);
    ChunkReferences* refs = references ? references : own.get();
    other = [refs, own, siblings](uint32_t id,
                                  const std::string& name) -> std::optional<SelectorValue> {
      const std::optional<ChunkPlace> place = siblings(id);
      if (!place) return std::nullopt;
      return refs->Value(*place, id, name);
    };
  }
  return MakeExtRows(source, dataOffset, chunkSize, *layout, std::move(decimalSeparator),
                     std::move(other));
}

}  // namespace inspector
