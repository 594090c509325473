// Value texts: hexadecimal widths and the fixed-point float format.
#include "inspector/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Hex digits are uppercase and zero-padded to the given count of digits, so 0 with width 2 gives
// "00".
TEST(IntToHex, PadsToItsWidth) {
  EXPECT_EQ(inspector::IntToHex(0xFF, 2), "FF");
  EXPECT_EQ(inspector::IntToHex(0x8000, 4), "8000");
  EXPECT_EQ(inspector::IntToHex(0x1, 8), "00000001");
  EXPECT_EQ(inspector::IntToHex(0xFFFFFFFF, 8), "FFFFFFFF");
  EXPECT_EQ(inspector::IntToHex(0x0807060504030201ull, 16), "0807060504030201");
  EXPECT_EQ(inspector::IntToHex(0, 2), "00");
}

struct FloatCase {
  double value;
  int precision;  // 7 for 32-bit floats, 15 for 64-bit
  const char* text;
};

// Fixed notation holds while the integer part fits in the precision. 12345678 needs 8 digits where
// 7 are allowed, so it becomes "1.234568E7". 9999999.5 rounds up to 10000000, which also needs 8,
// giving "1E7". Scientific form drops trailing zeros, and a value that rounds to zero loses its
// sign.
TEST(FloatToStrF, FixedAndScientific) {
  const float inf = std::numeric_limits<float>::infinity();
  const FloatCase cases[] = {
      {0.1f, 7, "0.1000000"},
      {44100.0f, 7, "44100.0000000"},
      {12345678.0f, 7, "1.234568E7"},
      {1e10f, 7, "1E10"},
      {-2.25f, 7, "-2.2500000"},
      {1.5, 15, "1.500000000000000"},
      {0.0, 7, "0.0000000"},
      {-0.0, 7, "0.0000000"},
      {-0.00000001f, 7, "0.0000000"},      // rounds to zero: no sign
      {0.00390625f, 7, "0.0039063"},       // an exact half rounds up
      {1234567.5f, 7, "1234568.0000000"},  // seven significant digits at most
      {9999999.5f, 7, "1E7"},              // the carry adds a digit: scientific
      {123.456f, 7, "123.4560000"},
      {-1e20, 15, "-1E20"},
      {1.0 / 3.0, 15, "0.333333333333333"},
      {2.0 / 3.0, 15, "0.666666666666667"},
      {1e15, 15, "1E15"},
      {123456789012345.0, 15, "123456789012345.000000000000000"},
      {inf, 7, "INF"},
      {-inf, 7, "-INF"},
      {std::nan(""), 15, "NAN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(inspector::FloatToStrF(c.value, c.precision, c.precision, "."), c.text);
  }
}

TEST(FloatToStrF, UsesTheGivenDecimalSeparator) {
  // The separator replaces the point in scientific form as well as in fixed form.
  EXPECT_EQ(inspector::FloatToStrF(1.5f, 7, 7, ","), "1,5000000");
  EXPECT_EQ(inspector::FloatToStrF(12345678.0f, 7, 7, ","), "1,234568E7");
}

}  // namespace
