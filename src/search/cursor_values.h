// The values panel's rows: the bytes at the dump's cursor read as each common type, in
// the byte order chosen, and as text and times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace search {

struct CursorValue {
  std::string name;   // "u16", "UTF-8", "FILETIME"
  std::string value;  // "n/a" where the bytes left in the chunk are too few
};

// Text rows read at most this many bytes.
inline constexpr size_t kCursorTextBytes = 32;

// The rows for `count` bytes that start at the cursor (the rest of the chunk's data, or
// more than is read). Numbers take 1 to 8 bytes; FOURCC 4; the texts up to
// kCursorTextBytes, ending at a NUL; FILETIME 8 (100 ns since 1601) and Unix time 4
// (seconds since 1970), as ISO 8601 in UTC. Control bytes and bytes that do not decode
// are written as \xNN, '\' as "\\", so that every row is one line that says what is there.
std::vector<CursorValue> CursorValueRows(const uint8_t* bytes, size_t count, bool bigEndian);

// "2020-01-01T00:00:00Z", with a fraction of a second where `fraction` (in units of
// 10^-digits s) is not 0; years outside 1..9999 are none.
std::string IsoTime(int64_t seconds, uint32_t fraction = 0, int digits = 0);

}  // namespace search
