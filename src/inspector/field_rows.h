// The rows of a described chunk's field list, decoded when they are asked for: a chunk of
// a million entries costs nothing until its rows are shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "descriptions/description_tables.h"
#include "inspector/field_decoder.h"
#include "riff/byte_source.h"

namespace inspector {

// Names and long texts are shown cut to this many characters, with "…".
inline constexpr size_t kMaxShownChars = 256;
// Text values are kept whole up to this many characters (the window cuts what it shows
// in a cell; tavrel-dump prints them whole).
inline constexpr size_t kMaxValueChars = 1 << 20;
// Rows decoded at once for an extended layout before its repeated group (if any): more
// are left out, with a last row that says so.
inline constexpr size_t kMaxLeadingRows = 100000;

// The value of a field that lies past the end of the file.
inline constexpr const char* kIncompleteValue = "(incomplete)";

// A text from a file or a description, made fit for display and cut to `maxChars`
// characters with "…" when longer. Only the first bytes of a huge text are looked at.
std::string ShownText(std::string_view raw, size_t maxChars = kMaxShownChars);

// Where a chunk's data lies.
struct ChunkPlace {
  uint64_t dataOffset = 0;
  uint32_t size = 0;  // the size field
};
// Finds the nearest chunk with an id before the decoded chunk in its list.
using SiblingFinder = std::function<std::optional<ChunkPlace>(uint32_t id)>;

class ChunkReferences;
struct SelectorValue;

class FieldRows {
 public:
  virtual ~FieldRows() = default;
  virtual uint64_t size() const = 0;
  // Reads what it needs from the file; `index` below size().
  virtual FieldItem Row(uint64_t index) = 0;
};

// The rows of `chunk` (a description of `tables`) for the chunk whose data starts at
// `dataOffset` with size field `chunkSize`. The rows read from `source` and `tables`
// when asked, so both must outlive them. A classic description gives exactly the rows
// the field loop gives; an extended one is read by its layout, choosing by the chunks that
// `siblings` finds, whose values come from `references` (one of the call's own when null).
std::unique_ptr<FieldRows> MakeFieldRows(riff::ByteSource& source, uint64_t dataOffset,
                                         const descriptions::DescriptionTables& tables,
                                         const descriptions::ChunkDef& chunk, uint32_t chunkSize,
                                         std::string decimalSeparator, SiblingFinder siblings = {},
                                         ChunkReferences* references = nullptr);

// Every value of a chunk read by the classic loop that can choose a later chunk's layout,
// by field name (the last of a name wins).
std::unordered_map<std::string, SelectorValue> ClassicFieldValues(
    riff::ByteSource& source, uint64_t dataOffset, const descriptions::DescriptionTables& tables,
    const descriptions::ChunkDef& chunk, uint32_t chunkSize);

}  // namespace inspector
