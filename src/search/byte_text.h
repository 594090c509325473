// Texts made from the bytes of a dump selection: the clipboard's hex pairs and escaped
// text. The values at the cursor are in search/cursor_values.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace search {

// "52 49 46 46": two upper-case digits per byte, one blank between bytes.
std::string HexPairs(const uint8_t* bytes, size_t count);

// Printable ASCII as itself, '\' as "\\", every other byte as "\xNN" (upper-case digits,
// as tavrel-dump escapes control bytes): the exact bytes can be read back.
std::string EscapedBytes(const uint8_t* bytes, size_t count);

}  // namespace search
