/*
 * Keeps a byte selection inside the half-open range set by Reset: a cursor, an anchor where
 * extending began, and whether a selection is shown. Every placement is clamped to the range, and
 * an empty range ignores all moves.
 */
#include "hexview/byte_selection.h"

#include "hexview/hex_layout.h"

namespace hexview {

void ByteSelection::Reset(uint64_t begin, uint64_t end) {
  begin_ = begin;
  end_ = end < begin ? begin : end;
  anchor_ = cursor_ = begin_;
  active_ = false;
}

uint64_t ByteSelection::Clamp(uint64_t at) const {
  if (at < begin_) return begin_;
  if (at >= end_) return end_ - 1;
  return at;
}

void ByteSelection::Place(uint64_t at, bool extend) {
  if (end_ == begin_) return;
  cursor_ = Clamp(at);
  if (!extend || !active_) anchor_ = cursor_;
  active_ = true;
}

void ByteSelection::Move(int64_t delta, bool extend) {
  if (end_ == begin_) return;
  uint64_t at = cursor_;
  if (delta < 0) {
    // Negating delta+1 instead of delta cannot overflow at INT64_MIN; for delta -3, back is 2+1 =
    // 3.
    const uint64_t back = static_cast<uint64_t>(-(delta + 1)) + 1;
    at = at - begin_ < back ? begin_ : at - back;
  } else {
    at =
        end_ - 1 - at < static_cast<uint64_t>(delta) ? end_ - 1 : at + static_cast<uint64_t>(delta);
  }
  Place(at, extend);
}

void ByteSelection::SelectAll() {
  if (end_ == begin_) return;
  anchor_ = begin_;
  cursor_ = end_ - 1;
  active_ = true;
}

// Each byte takes three hex columns. If hexStart were 10, column 14 gives (14-10)/3 = byte 1, and
// column 12 is a blank.
std::optional<int32_t> ByteAtColumn(int32_t cols, int32_t column, int digits) {
  const int32_t hexStart = HexColumn(0, digits), textStart = TextColumn(cols, 0, digits);
  if (column >= hexStart && column < textStart) {
    if ((column - hexStart) % 3 == 2) return std::nullopt;  // the blank after a triple
    return (column - hexStart) / 3;
  }
  if (column >= textStart && column < textStart + cols) return column - textStart;
  return std::nullopt;
}

}  // namespace hexview
