// Texts made from the bytes of a dump selection: the clipboard's hex pairs and escaped
// text, and the values at the cursor that the status bar shows.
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

// The little-endian values that start at the cursor, for as many bytes as are given
// (at most 8 are looked at): "u8 82  s8 82  u16 18770  s16 18770  u32 ...  s32 ...
// u64 ...  f32 ...  f64 ...  text "RIFF"". A value that needs more bytes than there are
// is left out; the text shows the bytes that the dump's character column would.
std::string CursorValues(const uint8_t* bytes, size_t count);

}  // namespace search
