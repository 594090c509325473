/*
 * Checks Narrow and ClampTo against one table of conversions. Narrow returns the value when the
 * target type holds it and throws NarrowingError otherwise. ClampTo gives that value or the
 * nearest bound of the target type. A second test evaluates both inside static_assert, so they
 * must work in constant expressions.
 */
#include "riff/narrow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using riff::ClampTo;
using riff::Narrow;
using riff::NarrowingError;

constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();

// Every conversion in one row: the value, whether Narrow keeps it, and what ClampTo makes of it.
struct Row {
  const char* what;
  // These lambdas capture nothing, so they convert to plain function pointers. Each widens its
  // result to int64_t, so rows for different target types share one field type and one comparison.
  int64_t (*narrow)();  // Narrow's result widened back, or throws
  int64_t (*clamp)();   // ClampTo's result widened back
  bool fits;
  // The expected ClampTo result. It is also Narrow's expected result in the rows where fits is
  // true.
  int64_t clamped;
};

// In the rows marked "wraps to 0", a plain cast would silently give 0. Narrow must throw there
// instead, and ClampTo must give the type's maximum. The last row checks that a widening
// conversion passes unchanged through both.
const Row kRows[] = {
    {"uint64 small to int", [] { return int64_t{Narrow<int>(uint64_t{42})}; },
     [] { return int64_t{ClampTo<int>(uint64_t{42})}; }, true, 42},
    {"uint64 int max to int", [] { return int64_t{Narrow<int>(uint64_t{INT32_MAX})}; },
     [] { return int64_t{ClampTo<int>(uint64_t{INT32_MAX})}; }, true, INT32_MAX},
    {"uint64 one past int max", [] { return int64_t{Narrow<int>(uint64_t{INT32_MAX} + 1)}; },
     [] { return int64_t{ClampTo<int>(uint64_t{INT32_MAX} + 1)}; }, false, INT32_MAX},
    {"uint64 4 GiB to int (wraps to 0)", [] { return int64_t{Narrow<int>(uint64_t{1} << 32)}; },
     [] { return int64_t{ClampTo<int>(uint64_t{1} << 32)}; }, false, INT32_MAX},
    {"uint64 max to uint32", [] { return int64_t{Narrow<uint32_t>(kU64Max)}; },
     [] { return int64_t{ClampTo<uint32_t>(kU64Max)}; }, false, UINT32_MAX},
    {"uint64 uint32 max to uint32", [] { return int64_t{Narrow<uint32_t>(uint64_t{UINT32_MAX})}; },
     [] { return int64_t{ClampTo<uint32_t>(uint64_t{UINT32_MAX})}; }, true, UINT32_MAX},
    {"negative int to uint32", [] { return int64_t{Narrow<uint32_t>(-1)}; },
     [] { return int64_t{ClampTo<uint32_t>(-1)}; }, false, 0},
    {"negative int64 to int", [] { return int64_t{Narrow<int>(int64_t{INT32_MIN} - 1)}; },
     [] { return int64_t{ClampTo<int>(int64_t{INT32_MIN} - 1)}; }, false, INT32_MIN},
    {"int min to int", [] { return int64_t{Narrow<int>(int64_t{INT32_MIN})}; },
     [] { return int64_t{ClampTo<int>(int64_t{INT32_MIN})}; }, true, INT32_MIN},
    {"int64 max to uint8", [] { return int64_t{Narrow<uint8_t>(kI64Max)}; },
     [] { return int64_t{ClampTo<uint8_t>(kI64Max)}; }, false, 255},
    {"256 to uint8 (wraps to 0)", [] { return int64_t{Narrow<uint8_t>(256)}; },
     [] { return int64_t{ClampTo<uint8_t>(256)}; }, false, 255},
    {"uint32 to int64 widens", [] { return Narrow<int64_t>(uint32_t{UINT32_MAX}); },
     [] { return ClampTo<int64_t>(uint32_t{UINT32_MAX}); }, true, UINT32_MAX},
};

TEST(Narrow, KeepsWhatFitsAndThrowsOnLoss) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    if (row.fits) {
      EXPECT_EQ(row.narrow(), row.clamped);
    } else {
      // EXPECT_THROW makes the call itself, so a row whose Narrow returns a value instead of
      // throwing fails here.
      EXPECT_THROW(row.narrow(), NarrowingError);
    }
    EXPECT_EQ(row.clamp(), row.clamped);
  }
}

// 100000 is above INT16_MAX (32767) and -5 is below uint16_t's 0, so both clamp to a bound. Each
// check fails the build if the call cannot be made at compile time.
TEST(Narrow, WorksAtCompileTime) {
  static_assert(Narrow<int>(uint64_t{7}) == 7);
  static_assert(ClampTo<int16_t>(100000) == INT16_MAX);
  static_assert(ClampTo<uint16_t>(-5) == 0);
}

}  // namespace
