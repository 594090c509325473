// Fuzzes tavrel-dump's writer: a whole file walked and written as text and as JSON, with
// descriptions of every field type for a few common chunk ids.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "descriptions/rld_parser.h"
#include "dump/dump_writer.h"
#include "riff/header_check.h"
#include "riff/walk.h"

namespace {

descriptions::DescriptionTables Tables() {
  const std::string text =
      "Fuzz form\nfmt \tFormat\nu16\tTag\ns8\tSigned\nx64\tFlags\nf32\tGain\nf64\tLevel\n"
      "b8\tOn\na\tText\ndata\tData\na4\tShort text\nb32\tTruth\nx8\tByte\n"
      "LIST\tNever used\nu32\tCount\n";
  descriptions::DescriptionTables tables;
  tables.defText.assign(text.begin(), text.end());
  tables.defText.resize(2 * text.size() + 1, 0);
  tables.listDefs[tables.numListDefs++] = {0x7a7a7566, 0};  // "fuzz"
  descriptions::ParseDescriptionBlock(tables, 0, uint32_t(text.size()));
  return tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const descriptions::DescriptionTables tables = Tables();
  riff::MemorySource source(std::vector<uint8_t>(data, data + size));
  const riff::FileHeader header = riff::CheckHeader(source);
  if (header.kind != riff::HeaderKind::kRiff) return 0;
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, riff::TopLevelLength(header.size), tree);
  size_t written = 0;
  // The smallest buffer, so that lines cross its end.
  dump::OutBuffer out(
      [&](std::string_view part) {
        written += part.size();
        return true;
      },
      dump::OutBuffer::kMinCapacity);
  for (const bool json : {false, true}) {
    dump::DumpOptions options;
    options.json = json;
    options.decimalSeparator = ",";
    dump::WriteNodes(out, source, tree, tables, options);
  }
  out.Flush();
  if (written == 0) std::abort();  // a walked file always writes something
  return 0;
}
