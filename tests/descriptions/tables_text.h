// Renders description tables as text, so that a test can state what they must hold.
#pragma once

#include <string>

#include "descriptions/description_tables.h"

namespace testing_support {

// One line per chunk description, "id|name" then " type size|name" per field.
inline std::string ChunkDefsText(const descriptions::DescriptionTables& t) {
  std::string out;
  for (uint32_t i = 0; i < t.numChunkDefs; ++i) {
    const auto& c = t.chunkDefs[i];
    for (int k = 0; k < 4; ++k) out.push_back(char((c.id >> (8 * k)) & 0xFF));
    out += "|" + std::string(t.TextAt(c.nameOfs));
    for (uint32_t f = 0; f < c.fieldCount; ++f) {
      const auto field = t.Field(c, f);
      out += " " + std::string(1, field.type) + std::to_string(field.size) + "|" +
             std::string(t.TextAt(field.nameOfs));
    }
    out += "\n";
  }
  return out;
}

}  // namespace testing_support
