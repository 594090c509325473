// Fuzzes a whole file shown with the shipped description library: the walk loads each
// list type's description as the programs do, every node is reported as the window shows
// it (rows read in an order that defeats caches, layouts choosing by earlier chunks), and
// the file is dumped as JSON.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "descriptions/list_def_loader.h"
#include "dump/dump_writer.h"
#include "inspector/node_report.h"
#include "riff/header_check.h"
#include "riff/walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  riff::MemorySource source(std::vector<uint8_t>(data, data + size));
  const riff::FileHeader header = riff::CheckHeader(source);
  if (header.kind != riff::HeaderKind::kRiff) return 0;
  static const descriptions::LookupDirs dirs{TAVREL_RLD_DIR, TAVREL_RLD_DIR};
  descriptions::DescriptionTables tables;
  riff::ChunkTree tree;
  riff::ParseChunks(
      source, 0, riff::TopLevelLength(header.size), tree,
      [&](uint32_t listType) { descriptions::OnListType(tables, listType, dirs); },
      [&](uint32_t id, std::optional<uint32_t> parentListType) {
        return tables.SubchunksAt(id, parentListType);
      });

  // The window: each node selected, in tree order, some rows of its field list read.
  for (size_t i = 0; i < tree.size() && i < 4096; ++i) {
    const inspector::NodeReport report =
        inspector::ReportNodeRows(source, tree, int32_t(i), tables, false, ",");
    if (!report.rows) continue;
    const uint64_t n = report.rows->size();
    for (uint64_t r = 0; r < std::min<uint64_t>(n, 24); ++r) (void)report.rows->Row(r);
    for (uint64_t k = 1; k <= std::min<uint64_t>(n, 4); ++k) (void)report.rows->Row(n - k);
    if (n) (void)report.rows->Row((n * 7) / 13);
  }

  // The dump: every node in file order.
  size_t written = 0;
  dump::OutBuffer out([&](std::string_view part) {
    written += part.size();
    return true;
  });
  dump::DumpOptions options;
  options.json = true;
  dump::WriteNodes(out, source, tree, tables, options);
  out.Flush();
  if (written == 0) std::abort();  // a walked file always writes something
  return 0;
}
