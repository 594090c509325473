// Fuzzes tavrel-dump's writer: a whole file walked and written as text, as JSON records
// and as JSON node lines, with a classic description of every field type and an extended
// one of every extended type, groups and enumerations for a few common chunk ids. The
// JSON must never hold a raw control character or line separator; the file's first bytes
// also go through the escapes of file names and description lines. The whole-file walk is
// dumped twice, from its stored tree and streamed without one: the two must be the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "descriptions/rld_parser.h"
#include "dump/dump_writer.h"
#include "dump/escape.h"
#include "dump/stream_dump.h"
#include "riff/header_check.h"
#include "riff/walk.h"

namespace {

void Add(descriptions::DescriptionTables& tables, const std::string& text, uint32_t listType) {
  const auto start = uint32_t(tables.defText.size());
  tables.defText.resize(size_t(start) + 2 * text.size() + 1, 0);
  std::copy(text.begin(), text.end(), tables.defText.begin() + start);
  tables.listDefs[tables.numListDefs++] = {listType, int32_t(start)};
  descriptions::ParseDescriptionBlock(tables, start, uint32_t(text.size()));
}

descriptions::DescriptionTables Tables() {
  descriptions::DescriptionTables tables;
  Add(tables,
      "Fuzz form\nfmt \tFormat\nu16\tTag\ns8\tSigned\nx64\tFlags\nf32\tGain\nf64\tLevel\n"
      "b8\tOn\na\tText\ndata\tData\na4\tShort text\nb32\tTruth\nx8\tByte\n"
      "LIST\tNever used\nu32\tCount\n",
      0x7a7a7566);  // "fuzz"
  Add(tables,
      "Fuzz extended\n#extended\nenum K\n1: One\n2: Two\nend\n"
      "info\tInfo\nu16 K: Kind\ns24+3: Signed\nx64+1: Hex\nb32: Truth\nf32: Gain\nf64: Level\n"
      "fourcc: Code\nguid: Id\ntext 5: Short\nbits 16\n\tu3 K: Low\n\tb1: Flag\n\tskip 4\n"
      "\ts8: High\nend\ntext: Rest\n"
      "cue \tCues\nu32: Count\nrepeat Cue\ncount Count\n\tu32: ID\n\tfourcc: Chunk\nend\n"
      "seq \tSteps\nrepeat\n\tu16: Frame\nend\n"
      "labl\tLabel\nu32: ID\na\tClassic text\n",
      0x78747865);  // "extx"
  return tables;
}

bool SafeJson(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = uint8_t(bytes[i]);
    if (c < 0x20 && c != '\n') return false;
    if (c == 0xE2 && i + 2 < bytes.size() && uint8_t(bytes[i + 1]) == 0x80 &&
        (uint8_t(bytes[i + 2]) == 0xA8 || uint8_t(bytes[i + 2]) == 0xA9))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const descriptions::DescriptionTables tables = Tables();
  const std::string_view head(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  if (dump::JsonName(head).size() < 2) std::abort();
  (void)dump::TerminalName(head);
  (void)dump::TerminalBytes(head);

  riff::MemorySource source(std::vector<uint8_t>(data, data + size));
  const riff::FileHeader header = riff::CheckHeader(source);
  if (header.kind != riff::HeaderKind::kRiff) return 0;
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, riff::TopLevelLength(header.size), tree);
  size_t written = 0;
  bool json = false;
  // The smallest buffer, so that lines cross its end.
  dump::OutBuffer out(
      [&](std::string_view part) {
        if (json && !SafeJson(part)) std::abort();
        written += part.size();
        return true;
      },
      dump::OutBuffer::kMinCapacity);
  for (const int shape : {0, 1, 2}) {
    dump::DumpOptions options;
    options.json = json = shape > 0;
    options.jsonNodes = shape == 2;
    options.nodeLineHead = "{\"file\":\"f\"";
    options.decimalSeparator = ",";
    dump::WriteNodes(out, source, tree, tables, options);
    out.Flush();
  }
  if (written == 0) std::abort();  // a walked file always writes something

  riff::ChunkTree whole;
  riff::WalkFile(source, size, whole);
  dump::SubchunkCounter counted;
  riff::WalkFile(source, size, counted);
  for (const int shape : {0, 1, 2}) {
    dump::DumpOptions options;
    options.json = shape > 0;
    options.jsonNodes = shape == 2;
    options.nodeLineHead = "{\"file\":\"f\"";
    std::string stored, streamed;
    auto into = [](std::string& text) {
      return [&text](std::string_view part) {
        text.append(part);
        return true;
      };
    };
    dump::OutBuffer storedOut(into(stored), dump::OutBuffer::kMinCapacity);
    dump::WriteNodes(storedOut, source, whole, tables, options);
    storedOut.Flush();
    dump::OutBuffer streamedOut(into(streamed), dump::OutBuffer::kMinCapacity);
    dump::StreamNodes(streamedOut, source, size, counted, tables, options);
    streamedOut.Flush();
    if (stored != streamed) std::abort();
  }
  if (counted.problems().size() != whole.problems().size() ||
      counted.stopped() != (whole.errorIndex() >= 0))
    std::abort();
  return 0;
}
