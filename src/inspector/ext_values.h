// Value texts of the fields of extended layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "descriptions/ext_layout.h"

namespace inspector {

// The little-endian number in the first `count` (at most 8) bytes.
uint64_t LittleEndian(const uint8_t* bytes, size_t count);

// The lowest `bits` bits set (all 64 from 64 on).
uint64_t Mask(uint8_t bits);

// `raw` read as a signed number of `bits` bits.
int64_t SignExtend(uint64_t raw, uint8_t bits);

// The bytes up to the first NUL, or all `count` of them.
std::string UpToNul(const uint8_t* bytes, size_t count);

// The text of a field. `raw` is the stored value of a number or fourcc field (its bytes
// little-endian, or its bits); `bytes` and `count` hold what was read for the field
// (all of a fixed-size field; for a text to the chunk's end, what the caller read of it).
std::string ExtValueText(const descriptions::FieldSpec& spec, uint64_t raw, const uint8_t* bytes,
                         size_t count, const std::vector<descriptions::EnumDef>& enums,
                         std::string_view decimalSeparator);

// The text of a value derived from fields: an integer, or up to six decimals.
std::string DerivedText(double value, std::string_view decimalSeparator);

// A FOURCC as text where its bytes are printable (up to trailing NULs), else its number.
std::string FourccText(const uint8_t* bytes, size_t count);

// "00000001-0000-0010-8000-00AA00389B71" from 16 bytes as Windows stores a GUID.
std::string GuidText(const uint8_t* bytes);

// Whether the field's stored value can choose a layout, and how it compares.
bool SelectsLayout(const descriptions::FieldSpec& spec);

}  // namespace inspector
