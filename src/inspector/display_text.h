// 8-bit texts from files (chunk ids, names in description files, text fields) as UTF-8
// for the screen: kept as they are when they are valid UTF-8, else read byte by byte
// as Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace inspector {

std::string ToDisplayText(std::string_view bytes);

// Whether the bytes are valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Every byte as one Windows-1252 character, whatever the bytes would spell in UTF-8;
// for texts whose character positions matter, such as the dump's character column.
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace inspector
