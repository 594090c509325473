// Fuzzes field decoding: the input is a description text, a NUL, then a chunk's data.
// Every described chunk is decoded from that data and the chunk is summarised.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "descriptions/rld_parser.h"
#include "inspector/chunk_summary.h"
#include "inspector/field_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t textSize = nul ? size_t(nul - data) : size;
  descriptions::DescriptionTables t;
  t.defText.assign(data, data + textSize);
  t.defText.push_back(0);
  t.defText.resize(t.defText.size() + textSize);
  t.listDefs[t.numListDefs++] = {0x20202020u, 0};
  descriptions::ParseDescriptionBlock(t, 0, uint32_t(textSize));

  std::vector<uint8_t> chunk(nul ? nul + 1 : data + size, data + size);
  riff::MemorySource source(chunk);
  // The size field claims what the first four bytes say, as a hostile file would.
  uint32_t claimed = 0;
  if (!chunk.empty()) std::memcpy(&claimed, chunk.data(), std::min<size_t>(4, chunk.size()));
  for (uint32_t i = 0; i < t.numChunkDefs; ++i)
    (void)inspector::DecodeFields(source, 0, t, t.chunkDefs[i], claimed, ",");
  (void)inspector::Summarize(source, {0, std::nullopt, 0}, t, false);
  if (chunk.size() >= 4) (void)inspector::Summarize(source, {4, 0, 1}, t, false);
  return 0;
}
