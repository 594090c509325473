// Parses one description file that has been read into the buffer of the tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "descriptions/description_tables.h"

namespace descriptions {

// The text lies at [textStart, textStart + textLength) of tables.defText, a NUL follows
// it, and the record area begins right after that NUL. The parse cuts names in place,
// appends ChunkDef entries, writes field records, and grows the record area when it
// needs more room than the text's length. On return defText ends after the block.
//
// A file whose first line after the name is the extended directive also gets a layout
// for each of its chunks (tables.layouts); the classic tables come out the same either way.
//
// The parse stops where the tables' cost would pass kMaxDescriptionCost; it then returns
// how many bytes of the text it read.
std::optional<uint32_t> ParseDescriptionBlock(DescriptionTables& tables, uint32_t textStart,
                                              uint32_t textLength);

// How the parse read one line, for tools that explain a description file.
struct LineNote {
  enum class Kind {
    kListName,
    kDirective,
    kChunk,
    kField,      // a field that was recorded
    kExtension,  // an extended line that was read
    kComment,
    kIgnored,  // a line that fits no form and looks meant as none
    kMistake,  // a line skipped that looks meant as a field, chunk or extended line
    kNotRead,  // after the chunk table filled up
    kWarning,  // an extended line that was read but is likely not what was meant
  };
  uint32_t offset = 0;  // where the line starts in the buffer
  uint32_t length = 0;  // without its line break
  Kind kind = Kind::kIgnored;
  std::string detail;
};
using LineObserver = std::function<void(const LineNote&)>;

// The same parse, telling `observer` how each line was read. The observer sees the text
// before the parse cut it, so it can quote the lines.
std::optional<uint32_t> ParseDescriptionBlock(DescriptionTables& tables, uint32_t textStart,
                                              uint32_t textLength, const LineObserver& observer);

}  // namespace descriptions
