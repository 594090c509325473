// Fuzzes extended descriptions end to end: the input is an extended description's lines
// (after its name and the directive), a NUL, then a run of chunks. Every chunk that the
// description covers is decoded row by row, choosing layouts by the chunks before it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "descriptions/rld_check.h"
#include "descriptions/rld_parser.h"
#include "inspector/field_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t linesSize = nul ? size_t(nul - data) : size;
  const std::string text =
      "Fuzzed\n#extended\n" + std::string(reinterpret_cast<const char*>(data), linesSize);

  descriptions::DescriptionTables t;
  t.defText.assign(text.begin(), text.end());
  t.defText.push_back(0);
  t.defText.resize(t.defText.size() + text.size());
  t.listDefs[t.numListDefs++] = {0x20202020u, 0};
  descriptions::ParseDescriptionBlock(t, 0, uint32_t(text.size()));
  std::ostringstream report;
  (void)descriptions::CheckDescription(text, report);

  // The rest is a run of chunks, as inside a list; each described one is decoded, its
  // layout able to choose by the chunks before it. (No chunk tree: it would cost each run
  // a large allocation.)
  const uint8_t* chunks = nul ? nul + 1 : data + size;
  riff::MemorySource source(std::vector<uint8_t>(chunks, data + size));
  const uint64_t end = uint64_t(data + size - chunks);
  std::vector<std::pair<uint32_t, inspector::ChunkPlace>> seen;
  for (uint64_t pos = 0; pos + 8 <= end && seen.size() < 16;) {
    uint32_t id = 0, chunkSize = 0;
    std::memcpy(&id, chunks + pos, 4);
    std::memcpy(&chunkSize, chunks + pos + 4, 4);
    const inspector::ChunkPlace place{pos + 8, chunkSize};
    if (const descriptions::ChunkDef* def = t.FindChunkDef(id)) {
      const auto before = seen;
      auto rows = inspector::MakeFieldRows(
          source, place.dataOffset, t, *def, chunkSize, ",",
          [&before](uint32_t wanted) -> std::optional<inspector::ChunkPlace> {
            for (auto it = before.rbegin(); it != before.rend(); ++it)
              if (it->first == wanted) return it->second;
            return std::nullopt;
          });
      const uint64_t n = rows->size();
      // The first and last rows, and a few far between, in an order that defeats caches.
      for (uint64_t i = 0; i < std::min<uint64_t>(n, 40); ++i) (void)rows->Row(i);
      for (uint64_t k = 1; k <= std::min<uint64_t>(n, 10); ++k) (void)rows->Row(n - k);
      for (uint64_t k = 0; k < 5 && n; ++k) (void)rows->Row((k * 7919 + n / 3) % n);
    }
    seen.emplace_back(id, place);
    pos += 8 + uint64_t(chunkSize) + (chunkSize & 1);
  }
  return 0;
}
