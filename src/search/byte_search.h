// Finding a byte pattern in the shown file: read in large blocks that overlap by the
// pattern's length less one, so that a match across two blocks is found.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "riff/byte_source.h"
#include "search/search_control.h"

namespace search {

// "52 49 46 46", "52494646" or "52-49": pairs of hexadecimal digits, blanks, tabs, '-'
// and ',' between them allowed. None when a digit is missing or another character is met.
std::optional<std::vector<uint8_t>> ParseHexPattern(std::string_view text);
// The bytes of a text as typed (UTF-8); none when empty.
std::optional<std::vector<uint8_t>> TextPattern(std::string_view text);

struct BytesFound {
  Outcome outcome = Outcome::kNotFound;
  uint64_t offset = 0;
};

inline constexpr size_t kSearchBlock = size_t{4} << 20;

// Looks at every start position in [0, fileSize) once: from `from` on to the end, then
// from 0 up to `from` (going backward: from `from` down to 0, then from the end down).
// Adds the bytes read to control.done. A read that comes short ends the search there.
BytesFound FindBytes(riff::ByteSource& source, uint64_t fileSize,
                     const std::vector<uint8_t>& pattern, uint64_t from, Direction direction,
                     Control& control, size_t blockSize = kSearchBlock);

}  // namespace search
