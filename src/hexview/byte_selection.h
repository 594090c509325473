// A byte selection in the dump, in file offsets: an anchor where it began and a cursor
// where it ends, both inclusive and both inside the shown chunk's data. Plain arithmetic
// for the keys and the mouse; the dump widget draws what it says.
#pragma once

#include <cstdint>
#include <optional>

namespace hexview {

class ByteSelection final {
 public:
  // The data that can be selected: [begin, end); nothing selected.
  void Reset(uint64_t begin, uint64_t end);
  void Clear() { active_ = false; }

  // A click (extend false) or a Shift+click or drag (extend true) on the byte `at`,
  // which is kept inside the data.
  void Place(uint64_t at, bool extend);
  // An arrow or page key: the cursor moves by `delta` bytes, kept inside the data; without
  // extend the selection becomes the one byte at the cursor.
  void Move(int64_t delta, bool extend);
  // The whole data.
  void SelectAll();

  bool active() const { return active_; }
  uint64_t cursor() const { return cursor_; }
  uint64_t first() const { return anchor_ < cursor_ ? anchor_ : cursor_; }
  uint64_t length() const {
    return active_ ? (anchor_ < cursor_ ? cursor_ - anchor_ : anchor_ - cursor_) + 1 : 0;
  }
  bool Holds(uint64_t offset) const {
    return active_ && offset >= first() && offset - first() < length();
  }
  uint64_t begin() const { return begin_; }
  uint64_t end() const { return end_; }

 private:
  uint64_t Clamp(uint64_t at) const;

  uint64_t begin_ = 0, end_ = 0;
  uint64_t anchor_ = 0, cursor_ = 0;
  bool active_ = false;
};

// The byte of a dump line under a character column (0 = the line's first character), with
// `digits` in the offset column: the two digits of a triple and the byte's character
// select it, the blanks between do not. None outside the bytes.
std::optional<int32_t> ByteAtColumn(int32_t cols, int32_t column, int digits = 8);

}  // namespace hexview
