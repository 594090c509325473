// The rows of a chunk described by an extended layout.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "descriptions/ext_layout.h"
#include "inspector/field_rows.h"

namespace inspector {

// A stored value that can choose a layout: the field's bits and how they compare.
struct SelectorValue {
  uint64_t raw = 0;
  uint32_t widthBytes = 0;
  bool isSigned = false;
  uint8_t bits = 0;
};

// The value of field `name` of the nearest chunk `id` before the decoded one.
using OtherChunkValue =
    std::function<std::optional<SelectorValue>(uint32_t id, const std::string& name)>;

// Rows of `layout` for the chunk data at [begin, begin + size). Fields before a repeated
// group are decoded at once (at most kMaxLeadingRows); the group's rows when asked for.
// Nothing is read outside the chunk's data or past the file's end.
std::unique_ptr<FieldRows> MakeExtRows(riff::ByteSource& source, uint64_t begin, uint32_t size,
                                       const descriptions::ChunkLayout& layout,
                                       std::string decimalSeparator, OtherChunkValue other);

// The value of the last field named `name` that `layout` reads before any repeated group,
// for choosing the layout of a later chunk; none when there is none.
std::optional<SelectorValue> ExtFieldValue(riff::ByteSource& source, uint64_t begin, uint32_t size,
                                           const descriptions::ChunkLayout& layout,
                                           const std::string& name);

}  // namespace inspector

namespace inspector {

// Every value that `layout` reads before any repeated group and that can choose a later
// chunk's layout, by field name (the last of a name wins): one decode serves every look-up.
std::unordered_map<std::string, SelectorValue> ExtFieldValues(
    riff::ByteSource& source, uint64_t begin, uint32_t size,
    const descriptions::ChunkLayout& layout);

}  // namespace inspector
