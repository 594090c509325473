// Conversions between integer types that say what happens when the value does not fit.
//
// Narrow<To>(v) is for values that must fit: a count or an index that the code's own limits keep
// in range. If one does not, a limit was missed somewhere upstream, and carrying on with a wrapped
// value would show or read the wrong bytes, so it throws; the window and the dump catch at their
// edges and report. ClampTo<To>(v) is for values that may legitimately be larger than the target
// can hold (a 64-bit length shown through an int-sized view, a size stored in 32 bits) and are
// meant to stop at its limit.
#pragma once

#include <concepts>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace riff {

// Thrown by Narrow when a value would change on the way into a narrower type.
class NarrowingError : public std::range_error {
 public:
  using std::range_error::range_error;
};

template <std::integral To, std::integral From>
constexpr To Narrow(From from) {
  if (!std::in_range<To>(from))
    throw NarrowingError("value " + std::to_string(from) + " does not fit the target type");
  return static_cast<To>(from);
}

template <std::integral To, std::integral From>
constexpr To ClampTo(From from) noexcept {
  if (std::cmp_less(from, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
  if (std::cmp_greater(from, std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
  return static_cast<To>(from);
}

}  // namespace riff
