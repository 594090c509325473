// Value texts of decoded fields and labels: decimals, fixed-width hexadecimal and
// fixed-point floats, each exact to the texts the viewer has always shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace inspector {

// The value in hexadecimal with capital letters, no prefix, left-filled with zeros to
// `digits` digits (more digits only when the value needs them).
std::string IntToHex(uint64_t value, int digits);

// Fixed-point text of a float: rounded half up to `digits` decimals but to no more than
// `precision` significant digits; scientific ("1.234568E7", "1E10") when the integer
// part would need more than `precision` digits; "INF", "-INF", "NAN".
std::string FloatToStrF(double value, int precision, int digits, std::string_view decimalSeparator);

}  // namespace inspector
