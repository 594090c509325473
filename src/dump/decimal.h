// A number kept as its decimal digits, moved forward by adding to them. Offsets that grow
// chunk by chunk change in their last four digits mostly: those are kept as a number of
// their own and written from a table of digit pairs; the digits before them are kept as
// text and change only when a carry reaches them, rarely enough for the processor to
// foresee. Only those leading digits are ever stored as text: a narrow store read back at
// once by a wide copy would stall the processor at every number.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace dump {

class Decimal final {
 public:
  // Room the copy needs at its destination.
  static constexpr size_t kRoom = 24;

  void Set(uint64_t value) {
    value_ = value;
    low_ = uint32_t(value % kLow);
    const uint64_t high = value / kLow;
    highLength_ = high == 0 ? 0 : size_t(std::to_chars(high_, high_ + kRoom, high).ptr - high_);
    valid_ = true;
  }
  // Becomes `value`: by adding to the digits when it is not smaller than the last one.
  void To(uint64_t value) {
    if (!valid_ || value < value_ || value - value_ > kMaxStep) return Set(value);
    const uint64_t sum = low_ + (value - value_);
    if (sum < kLow) {
      low_ = uint32_t(sum);
      value_ = value;
      return;
    }
    if (!Carry(sum / kLow)) return Set(value);
    low_ = uint32_t(sum % kLow);
    value_ = value;
  }
  void Forget() { valid_ = false; }
  uint64_t value() const { return value_; }

  // Copies the digits to `to`, which has kRoom bytes of room; returns their end.
  char* CopyTo(char* to) const {
    std::memcpy(to, high_, kRoom);
    to += highLength_;
    const uint32_t pairHigh = low_ / 100;
    const char* first = kPairs + 2 * pairHigh;
    const char* second = kPairs + 2 * (low_ - pairHigh * 100);
    // No leading zeros without leading digits.
    const size_t count = highLength_ != 0 || low_ >= 1000 ? 4
                         : low_ >= 100                    ? 3
                         : low_ >= 10                     ? 2
                                                          : 1;
    if constexpr (std::endian::native == std::endian::little) {
      // The four digits in one register, in writing order, the unwritten ones shifted out.
      uint16_t a, b;
      std::memcpy(&a, first, 2);
      std::memcpy(&b, second, 2);
      const uint32_t four = (uint32_t(a) | uint32_t(b) << 16) >> (8 * (4 - count));
      std::memcpy(to, &four, 4);
    } else {
      const char digits[4] = {first[0], first[1], second[0], second[1]};
      std::memcpy(to, digits + 4 - count, count);
    }
    return to + count;
  }

 private:
  static constexpr uint32_t kLow = 10000;
  static constexpr uint64_t kMaxStep = uint64_t(1) << 40;
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  // Adds to the leading digits; false when they need one digit more (or there are none).
  bool Carry(uint64_t carry) {
    for (size_t at = highLength_; carry != 0;) {
      if (at == 0) return false;
      --at;
      const uint64_t sum = uint64_t(high_[at] - '0') + carry;
      high_[at] = char('0' + sum % 10);
      carry = sum / 10;
    }
    return true;
  }

  char high_[kRoom] = {};  // the digits before the last four, if any
  size_t highLength_ = 0;
  uint32_t low_ = 0;  // the last four digits
  uint64_t value_ = 0;
  bool valid_ = false;
};

}  // namespace dump
