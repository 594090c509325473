#include "inspector/chunk_summary.h"

#include "inspector/display_text.h"
#include "inspector/field_rows.h"
#include "riff/fourcc.h"

namespace inspector {

ChunkSummary Summarize(riff::ByteSource& source, const NodeInfo& node,
                       const descriptions::DescriptionTables& tables, bool hexView) {
  ChunkSummary s;
  uint8_t header[riff::kListHeaderSize] = {};
  source.ReadAt(node.offset, header, riff::kHeaderSize);
  s.chunkPos = node.offset;
  s.id = riff::ReadLe32(header);
  s.chunkSize = riff::ReadLe32(header + 4);

  s.fileOffset = std::to_string(node.offset);
  s.listOffset = node.parentOffset
                     ? std::to_string(int64_t(node.offset) - int64_t(*node.parentOffset) -
                                      int64_t(riff::kListHeaderSize))
                     : kNotApplicable;

  if (riff::IsContainer(s.id)) {
    s.view = ViewKind::kListSummary;
    s.size = std::to_string(int64_t(s.chunkSize) - 4);
    s.subchunks = std::to_string(node.childCount);
    // A list type that cannot be read in full was never registered: "unknown".
    const bool haveType = source.ReadAt(node.offset + riff::kHeaderSize, header + 8, 4) == 4;
    const auto name =
        haveType ? tables.ListName(riff::LowerListType(riff::ReadLe32(header + 8))) : std::nullopt;
    s.title = name ? ShownText(*name) : kUnknownList;
    return s;
  }

  s.size = std::to_string(s.chunkSize);
  s.subchunks = kNotApplicable;
  s.description = hexView ? nullptr : tables.FindChunkDef(s.id);
  if (s.description) {
    s.view = ViewKind::kFieldList;
    s.title = ShownText(tables.TextAt(s.description->nameOfs));
  }
  return s;
}

}  // namespace inspector
