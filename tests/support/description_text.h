// Puts a description text into tables as one loaded file would be: its text, a NUL and
// the record area, parsed; and random bytes for hostile description files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "descriptions/rld_parser.h"

namespace testing_support {

inline void AddDescription(descriptions::DescriptionTables& tables, const std::string& text,
                           uint32_t loweredListType = 0) {
  const auto start = uint32_t(tables.defText.size());
  tables.defText.resize(size_t(start) + 2 * text.size() + 1, 0);
  std::copy(text.begin(), text.end(), tables.defText.begin() + start);
  tables.listDefs[tables.numListDefs++] = {loweredListType, int32_t(start)};
  descriptions::ParseDescriptionBlock(tables, start, uint32_t(text.size()));
}

inline descriptions::DescriptionTables Described(const std::string& text,
                                                 uint32_t loweredListType = 0) {
  descriptions::DescriptionTables tables;
  AddDescription(tables, text, loweredListType);
  return tables;
}

// `size` bytes from a fixed linear congruential sequence: the same noise on every run.
inline std::string Noise(size_t size, uint32_t seed) {
  std::string noise(size, '\0');
  for (char& c : noise) {
    seed = seed * 1664525u + 1013904223u;
    c = char(seed >> 24);
  }
  return noise;
}

}  // namespace testing_support
