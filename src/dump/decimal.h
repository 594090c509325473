// A number kept as its decimal digits, moved forward by adding to them. Offsets that grow
// chunk by chunk change in their last four digits mostly: those are kept as a number of
// their own and written from a table of digit pairs; the digits before them are kept as
// text and change only when a carry reaches them, rarely enough for the processor to
// foresee. The last four digits' text is made when the number changes and kept as one
// word, written with one store: a number copied many times unchanged (a size) costs a copy
// only, and no narrow store is read back at once by a wide copy, which would stall the
// processor at every number.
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
    low_ = static_cast<uint32_t>(value % kLow);
    const uint64_t high = value / kLow;
    highLength_ =
        high == 0 ? 0 : static_cast<size_t>(std::to_chars(high_, high_ + kRoom, high).ptr - high_);
    valid_ = true;
    MakeLowText();
  }
  // Becomes `value`: by adding to the digits when it is not smaller than the last one.
  [[gnu::always_inline]] void To(uint64_t value) {
    if (!valid_ || value < value_ || value - value_ > kMaxStep) return Set(value);
    const uint64_t sum = low_ + (value - value_);
    if (sum < kLow) {
      low_ = static_cast<uint32_t>(sum);
      value_ = value;
      MakeLowText();
      return;
    }
    if (!Carry(sum / kLow)) return Set(value);
    low_ = static_cast<uint32_t>(sum % kLow);
    value_ = value;
    MakeLowText();
  }
  // Adds `step` (below 10000, its digits made by StepDigits) when only the last four
  // digits change and all four are written: a number moved on in a run of equal steps.
  // False, and nothing changed, otherwise.
  [[gnu::always_inline]] bool AddToLow(uint32_t step, uint32_t stepDigits) {
    const uint32_t sum = low_ + step;
    if (!valid_ || sum >= kLow || lowCount_ != 4) return false;
    low_ = sum;
    value_ += step;
    lowText_ = AddDigits(lowText_, stepDigits);
    return true;
  }
  // The digits of a step below 10000 as AddToLow takes them: one a byte, the last
  // digit in the lowest.
  static uint32_t StepDigits(uint32_t step) {
    return step % 10 | (step / 10 % 10) << 8 | (step / 100 % 10) << 16 | (step / 1000 % 10) << 24;
  }
  // Whether AddToLow can be used here: it works on the text as a little-endian word.
  static constexpr bool kStepsDigits = std::endian::native == std::endian::little;

  void Forget() { valid_ = false; }
  uint64_t value() const { return value_; }

  // All of the last four digits are written (the number has four or more).
  bool lowFull() const { return lowCount_ == 4; }
  // The last four digits as one word, for lowFull numbers.
  uint32_t lowText() const { return lowText_; }

  // Copies the digits to `to`, which has kRoom bytes of room; returns their end.
  char* CopyTo(char* to) const {
    std::memcpy(to, high_, kRoom);
    to += highLength_;
    std::memcpy(to, &lowText_, 4);
    return to + lowCount_;
  }

 private:
  static constexpr uint32_t kLow = 10000;
  static constexpr uint64_t kMaxStep = static_cast<uint64_t>(1) << 40;
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  // The last four digits as they are written, made once per value rather than per copy:
  // only as many as are shown, with no leading zeros unless leading digits come first.
  [[gnu::always_inline]] void MakeLowText() {
    const uint32_t pairHigh = low_ / 100;
    const char* first = kPairs + 2 * pairHigh;
    const char* second = kPairs + 2 * (low_ - pairHigh * 100);
    lowCount_ = highLength_ != 0 || low_ >= 1000 ? 4 : low_ >= 100 ? 3 : low_ >= 10 ? 2 : 1;
    if constexpr (std::endian::native == std::endian::little) {
      // The four digits in one register, in writing order, the unwritten ones shifted out.
      uint16_t a, b;
      std::memcpy(&a, first, 2);
      std::memcpy(&b, second, 2);
      lowText_ =
          (static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 16) >> (8 * (4 - lowCount_));
    } else {
      const char digits[4] = {first[0], first[1], second[0], second[1]};
      char text[4] = {};
      for (size_t i = 0; i < lowCount_; ++i) text[i] = digits[4 - lowCount_ + i];
      std::memcpy(&lowText_, text, 4);
    }
  }

  // Four digit characters in writing order (as a little-endian word) plus four digits of
  // a step, one a byte with the last lowest; the sum has four digits. Each digit is
  // offset by 246 so that a byte reaching ten carries into the next one as in binary;
  // the bytes that did not carry then lose the offset again.
  static uint32_t AddDigits(uint32_t text, uint32_t stepDigits) {
    const uint32_t biased = __builtin_bswap32(text) - 0x30303030u + 0xF6F6F6F6u;
    const uint32_t sum = biased + stepDigits;
    const uint32_t carriedOut = ((biased ^ stepDigits ^ sum) >> 8) & 0x01010101u;
    const uint32_t kept = ~carriedOut & 0x01010101u;
    return __builtin_bswap32(sum - kept * 246u + 0x30303030u);
  }

  // Adds to the leading digits; false when they need one digit more (or there are none).
  bool Carry(uint64_t carry) {
    for (size_t at = highLength_; carry != 0;) {
      if (at == 0) return false;
      --at;
      const uint64_t sum = static_cast<uint64_t>(high_[at] - '0') + carry;
      high_[at] = static_cast<char>('0' + sum % 10);
      carry = sum / 10;
    }
    return true;
  }

  char high_[kRoom] = {};  // the digits before the last four, if any
  size_t highLength_ = 0;
  uint32_t low_ = 0;      // the last four digits
  uint32_t lowText_ = 0;  // and their text, in a word written as one
  size_t lowCount_ = 1;
  uint64_t value_ = 0;
  bool valid_ = false;
};

}  // namespace dump
