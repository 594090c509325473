// Fuzzes extended descriptions end to end: the input is an extended description's lines
// (after its name and the directive), a NUL, then a RIFF list of chunks. Every chunk that
// a description covers is decoded row by row, choosing layouts by its earlier siblings.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "descriptions/rld_check.h"
#include "descriptions/rld_parser.h"
#include "inspector/node_report.h"
#include "riff/walk.h"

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

  // The rest is the data of a RIFF form: its chunks are walked as a file's would be.
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'f', 'u', 'z', 'z'};
  if (nul) file.insert(file.end(), nul + 1, data + size);
  const uint32_t formSize = uint32_t(file.size() - 8);
  std::memcpy(file.data() + 4, &formSize, 4);
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(file.size()), tree);
  for (int32_t node = 0; node < int32_t(std::min<size_t>(tree.size(), 64)); ++node) {
    const auto report = inspector::ReportNodeRows(source, tree, node, t, false, ",");
    if (!report.rows) continue;
    const uint64_t rows = report.rows->size();
    // The first and last rows, and a few far between, in an order that defeats caches.
    for (uint64_t i = 0; i < std::min<uint64_t>(rows, 200); ++i) (void)report.rows->Row(i);
    for (uint64_t k = 1; k <= std::min<uint64_t>(rows, 50); ++k) (void)report.rows->Row(rows - k);
    for (uint64_t k = 0; k < 20 && rows; ++k) (void)report.rows->Row((k * 7919 + rows / 3) % rows);
  }
  return 0;
}
