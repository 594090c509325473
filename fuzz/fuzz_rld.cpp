// Fuzzes the description parser with a whole description file, then reads every table.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "descriptions/rld_check.h"
#include "descriptions/rld_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  descriptions::DescriptionTables t;
  // Two files in a row, so that the second parses behind the first's block.
  for (int pass = 0; pass < 2; ++pass) {
    const auto start = uint32_t(t.defText.size());
    t.defText.insert(t.defText.end(), data, data + size);
    t.defText.push_back(0);
    t.defText.resize(t.defText.size() + size);
    t.listDefs[t.numListDefs++] = {uint32_t(pass), int32_t(start)};
    descriptions::ParseDescriptionBlock(t, start, uint32_t(size));
  }
  (void)t.ListName(0);
  // The explanation of the same text, extended lines and all.
  std::ostringstream report;
  (void)descriptions::CheckDescription(std::string_view(reinterpret_cast<const char*>(data), size),
                                       report);
  for (uint32_t i = 0; i < t.numChunkDefs; ++i) {
    const auto& c = t.chunkDefs[i];
    (void)t.TextAt(c.nameOfs);
    for (uint32_t f = 0; f < c.fieldCount; ++f) (void)t.TextAt(t.Field(c, f).nameOfs);
  }
  return 0;
}
