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

// A field's value as a script reads it: a number or truth value as such, a text whole.
struct TypedValue {
  enum class Kind : uint8_t {
    kNone,        // no value (a row that is no field, or a type the loader never accepts)
    kUnsigned,    // `bits`
    kSigned,      // `bits` as two's complement
    kTruth,       // `bits` != 0
    kFloat,       // `number`
    kText,        // `text`, display text, whole
    kTextInFile,  // the bytes [textOffset, textOffset + textLength) up to their first NUL,
                  // left in the file because they may be any size
  };
  Kind kind = Kind::kNone;
  uint64_t bits = 0;
  double number = 0;
  std::string text;
  uint64_t textOffset = 0;
  uint64_t textLength = 0;
};

// Where a row of a repeated group stands: the group's label, the entry's number (from 1)
// and the field's own name (empty for the row of an incomplete last entry).
struct GroupPlace {
  std::string label;
  uint64_t index = 0;
  std::string field;
};

struct FieldItem {
  FieldItem() = default;
  FieldItem(std::string rowName, std::optional<std::string> rowValue)
      : name(std::move(rowName)), value(std::move(rowValue)) {}

  std::string name;                  // display text
  std::optional<std::string> value;  // none for a type the loader never accepts
  // For scripts: the type as descriptions spell it ("u32", "x16", "f64", "text", "fourcc",
  // "guid"; empty for a row that is no field), the value typed, the name of the
  // enumeration entry the value matched, and the row's place in a repeated group.
  std::string type;
  TypedValue typed;
  std::optional<std::string> enumName;
  std::optional<GroupPlace> group;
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

// A type's letter and its width in bits or bytes: "u32", "x8".
std::string TypeName(char letter, unsigned width);

// The type name and typed value of a classic number field ('b', 's', 'u', 'x', 'f' with
// its size), as NumberText reads it; kNone where NumberText gives no text.
std::string ClassicTypeName(char type, uint8_t size);
TypedValue ClassicTypedValue(char type, uint8_t size, const uint8_t* bytes);

// The text of a text field of stored size `n` from the bytes read for it.
std::string TextFieldText(uint8_t n, const uint8_t* bytes, size_t count);

}  // namespace inspector
