// What the descriptions of one opened file may cost. A description is a few kilobytes;
// one made to be huge (millions of lines, or one file linked under many list types) must
// not take the memory a shown file needs: past the limit it is cut or not read, and a
// message says so instead.
#pragma once

#include <cstdint>
#include <string>

#include "descriptions/ext_layout.h"

namespace descriptions {

// The bytes that the descriptions of one opened file may take in all: their texts and
// field records, and the parsed form of their extended lines.
inline constexpr uint64_t kMaxDescriptionCost = uint64_t{64} << 20;

// The largest description file read alone: its text is kept twice, as read and as parsed.
inline constexpr uint64_t kMaxDescriptionSize = (kMaxDescriptionCost - 1) / 2;

// What one extended line is counted as, beyond its text: at most one parsed node (or a
// smaller part of one) and a copy of its text.
inline constexpr uint64_t kExtendedLineCost = sizeof(LayoutNode);

inline constexpr const char* kTooLarge = "description too large: ";

// "description too large: /usr/share/tavrel/descriptions/wave.rld (67108860 bytes) was not
// read: ...", the reason being the limit of one file where the file is over it, else the
// limit of all of one file's descriptions together. With `sizeUnknown`, `size` is what
// was read before giving up: "(more than 33554431 bytes)".
std::string NotReadText(const std::string& fileName, uint64_t size, bool sizeUnknown = false);
// "description too large: wave.rld was read up to byte 1234 of 67108860: ..."
std::string CutText(const std::string& fileName, uint64_t readUpTo, uint64_t size);

}  // namespace descriptions
