// The offset typed into Go to: decimal, or hexadecimal after "0x".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace search {

// Blanks around the number are allowed; anything else that is not a digit of its base,
// an empty number or one above 2^64 - 1 gives none.
std::optional<uint64_t> ParseOffset(std::string_view text);

}  // namespace search
