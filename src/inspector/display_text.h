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

// The length of the valid UTF-8 character at text[i], 0 when the byte there starts none
// (a stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF).
size_t Utf8Length(std::string_view text, size_t i);

// Every byte as one Windows-1252 character, whatever the bytes would spell in UTF-8;
// for texts whose character positions matter, such as the dump's character column.
std::string Cp1252ToUtf8(std::string_view bytes);

// A UTF-8 text with its control characters written out, as the command-line dump writes
// them for a terminal: C0 controls and DEL as \xNN, C1 controls as \uNNNN. A view would
// draw them as boxes or nothing at all (an id of four zero bytes would be a blank row).
std::string ControlsEscaped(std::string_view utf8);

}  // namespace inspector
