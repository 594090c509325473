// The bytes and rows of one entry of a repeated group. An entry is read at a place that
// is computed, never searched for, so its size must not depend on the bytes it holds:
// every field has a fixed size, and every case of a switch inside takes the same bytes
// and shows the same number of rows.
#pragma once

#include <cstdint>
#include <string>

#include "descriptions/ext_layout.h"

namespace descriptions {

struct EntryShape {
  uint64_t bytes = 0;
  uint64_t rows = 0;
};

// The shape of `body` as the entry of a repeated group; false with `why` when it has
// none (a field that runs to the chunk's end, a nested repeat, cases of unequal size).
// With `sized` (a group whose entries say their own size), fields whose size depends on
// their bytes and cases of unequal size are allowed: only rows and the fixed bytes count.
bool ShapeOf(const LayoutBody& body, EntryShape& shape, std::string* why = nullptr,
             bool sized = false);

}  // namespace descriptions
