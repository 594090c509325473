// Decodes the fields of a described chunk from the file, one item per field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "descriptions/description_tables.h"
#include "riff/byte_source.h"

namespace inspector {

struct FieldItem {
  std::string name;                  // display text
  std::optional<std::string> value;  // none for a type the loader never accepts
};

// Reads the fields of `chunk` one after the other from `dataOffset` (the byte after the
// chunk's header) and stops after the field that reaches the chunk's size field.
// Bytes past the end of the file read as zero. Every row at once: for lists that may be
// huge, MakeFieldRows (field_rows.h) gives them one at a time.
std::vector<FieldItem> DecodeFields(riff::ByteSource& source, uint64_t dataOffset,
                                    const descriptions::DescriptionTables& tables,
                                    const descriptions::ChunkDef& chunk, uint32_t chunkSize,
                                    std::string_view decimalSeparator);

// The value text of one number field from its little-endian bytes; none when the pair
// of type and size is not one the format has.
std::optional<std::string> NumberText(char type, uint8_t size, const uint8_t* bytes,
                                      std::string_view decimalSeparator);

// The text of a text field of stored size `n` from the bytes read for it.
std::string TextFieldText(uint8_t n, const uint8_t* bytes, size_t count);

}  // namespace inspector
