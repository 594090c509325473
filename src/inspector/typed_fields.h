// What scripts read of a field of an extended layout besides its shown text: its type
// name, its value typed and whole, and the enumeration entry its value matched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "descriptions/ext_layout.h"
#include "inspector/field_decoder.h"

namespace inspector {

// "u32", "s8", "x16", "b8", "f64", "u3" (a bit field), "fourcc", "guid", "text".
std::string ExtTypeName(const descriptions::FieldSpec& spec);

// The value of a fixed-size field: `raw` and `bytes` as ExtValueText takes them, with all
// of the field's bytes. A text to the chunk's end is not read here: see TextInFile.
TypedValue ExtTypedValue(const descriptions::FieldSpec& spec, uint64_t raw, const uint8_t* bytes,
                         size_t count);

// A text left in the file: the bytes from `offset`, `length` of them, up to their first NUL.
TypedValue TextInFile(uint64_t offset, uint64_t length);

// The name of the entry of the field's enumeration that the stored value matches, as
// the window shows it; null when there is none.
const std::string* MatchedEnumName(const descriptions::FieldSpec& spec, uint64_t raw,
                                   const std::vector<descriptions::EnumDef>& enums);

}  // namespace inspector
