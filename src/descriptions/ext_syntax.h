// The pieces of an extended description's lines: field types, values, names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "descriptions/ext_layout.h"

namespace descriptions {

// Parses "TYPE[+N] [ENUM]" (the part of a field line before its colon), as inside a bits
// block when `inBits`; false with `why` set when it cannot be read.
bool ParseFieldHead(std::string_view head, bool inBits, const std::vector<EnumDef>& enums,
                    FieldSpec& spec, std::string& why);
// The same, finding enumerations by name through `findEnum` (kNoEnum when none).
bool ParseFieldHead(std::string_view head, bool inBits,
                    const std::function<int32_t(std::string_view)>& findEnum,
                    const std::vector<EnumDef>& enums, FieldSpec& spec, std::string& why);
// A GUID as 8-4-4-4-12 hexadecimal digits, in braces or not, in capitals.
bool ParseGuid(std::string_view text, std::string& canonical);
// Parses a value as written in enumerations and cases.
bool ParseLiteral(std::string_view text, LiteralValue& value, std::string& why);
// The word that names an encoding in a description ("latin1").
const char* EncodingName(TextEncoding encoding);
// A short description of a field's type for reports ("u16, 2 bytes").
std::string DescribeField(const FieldSpec& spec);

// Small helpers the parser shares.
std::string_view Trim(std::string_view s);
// A decimal number, or hexadecimal after "0x", that fills the whole text.
bool ParseUnsigned(std::string_view text, uint64_t& value);
bool IsEnumNameChar(char c);
// The index of the enumeration named `name`, or kNoEnum.
int32_t FindEnum(const std::vector<EnumDef>& enums, std::string_view name);
// The text in double quotes, for reports.
std::string Quoted(std::string_view text);

}  // namespace descriptions
