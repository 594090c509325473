/*
 * Works out what a selected node shows. ReadHeader reads the id, the size and, for lists, the list
 * type from the file. Classify picks the view and title from that header and the description
 * tables alone. Examine joins these with the node's place and extent into the numbers behind the
 * labels. Summarize runs all three and turns the numbers into label text. Classify's result
 * depends only on the header, tables and flags, so a caller may keep it and call the four-argument
 * Examine directly.
 */
#include "inspector/chunk_summary.h"

#include "inspector/display_text.h"
#include "inspector/field_rows.h"
#include "inspector/id3v1_rows.h"
#include "riff/fourcc.h"

namespace inspector {

HeaderFields ReadHeader(riff::ByteSource& source, uint64_t offset) {
  // Zeroed, so bytes the source cannot supply read as zero.
  uint8_t header[riff::kListHeaderSize] = {};
  source.ReadAt(offset, header, riff::kHeaderSize);
  HeaderFields h;
  h.id = riff::ReadLe32(header);
  h.size = riff::ReadLe32(header + 4);
  // An RF64 or BW64 header is a list only as the file's first chunk.
  h.list = riff::IsContainer(h.id) || (offset == 0 && riff::IsWideRiff(h.id));
  // The list type is kept only when all four bytes are read; otherwise it stays none and the title
  // reads "unknown".
  if (h.list && source.ReadAt(offset + riff::kHeaderSize, header + 8, 4) == 4)
    h.listType = riff::ReadLe32(header + 8);
  return h;
}

ChunkKind Classify(const HeaderFields& header, const descriptions::DescriptionTables& tables,
                   bool hexView, bool trailing, std::optional<uint32_t> parentListType,
                   bool trailer) {
  ChunkKind kind;
  // Checked before `trailing`, because a trailer is trailing bytes too and would otherwise fall to
  // the dump.
  if (trailer && !hexView) {
    kind.view = ViewKind::kFieldList;
    kind.titleBytes = kId3v1Title;
    kind.trailer = true;
    return kind;
  }
  // Bytes that form no chunk keep the default: a dump with no title.
  if (trailing) return kind;
  if (header.list) {
    kind.view = ViewKind::kListSummary;
    // A list type that cannot be read in full was never registered: "unknown".
    if (header.listType) kind.titleBytes = tables.ListName(riff::LowerListType(*header.listType));
    return kind;
  }
  // Hex View forces the dump by leaving the description null.
  kind.description = hexView ? nullptr : tables.FindChunkDef(header.id, parentListType);
  if (kind.description) {
    kind.view = ViewKind::kFieldList;
    kind.titleBytes = tables.TextAt(kind.description->nameOfs);
  }
  return kind;
}

ChunkFacts Examine(const HeaderFields& header, const NodeInfo& node, const ChunkKind& kind,
                   const NodeExtent& extent) {
  ChunkFacts f;
  f.chunkPos = node.offset;
  f.id = header.id;
  f.chunkSize = header.size;
  // An extent's 64-bit size, such as an RF64 one, replaces the stored 32-bit field.
  f.dataSize = extent.dataSize ? *extent.dataSize : header.size;
  // Trailing bytes have no header, so their data starts at the node itself.
  f.dataOffset = node.offset + (extent.trailing ? 0 : riff::kHeaderSize);
  f.labels.fileOffset = node.offset;
  f.labels.inFile = extent.inFile;
  if (node.parentOffset)
    f.labels.listOffset =
        static_cast<int64_t>(node.offset) - static_cast<int64_t>(*node.parentOffset) -
        static_cast<int64_t>(node.parentHolds ? riff::kHeaderSize : riff::kListHeaderSize);
  f.view = kind.view;
  f.titleBytes = kind.titleBytes;
  f.description = kind.description;
  f.trailer = kind.trailer;
  f.labels.size = static_cast<int64_t>(f.dataSize);
  if (extent.trailing) return f;
  if (header.list) {
    // A list's size field includes its 4-byte list type, so both the size and the in-file count
    // drop by 4. The in-file count stops at 0, so 3 becomes 0.
    f.labels.size -= 4;
    if (f.labels.inFile) f.labels.inFile = *f.labels.inFile > 4 ? *f.labels.inFile - 4 : 0;
    f.labels.subchunks = node.childCount;
  } else if (node.holds) {
    // A chunk whose data holds subchunks reports them like a list does; any other chunk leaves
    // subchunks none, shown as "n/a".
    f.labels.subchunks = node.childCount;
  }
  return f;
}

ChunkFacts Examine(const HeaderFields& header, const NodeInfo& node,
                   const descriptions::DescriptionTables& tables, bool hexView,
                   const NodeExtent& extent, std::optional<uint32_t> parentListType) {
  return Examine(header, node,
                 Classify(header, tables, hexView, extent.trailing, parentListType, extent.trailer),
                 extent);
}

std::string TitleText(const ChunkFacts& facts) {
  if (facts.titleBytes) return ShownText(*facts.titleBytes);
  // Only a list summary without a title reads "unknown"; the other views get an empty header.
  return facts.view == ViewKind::kListSummary ? kUnknownList : "";
}

std::string LabelText(std::optional<int64_t> value) {
  return value ? std::to_string(*value) : kNotApplicable;
}

std::string SizeText(const LabelValues& values) {
  std::string text = std::to_string(values.size);
  if (values.inFile) text += " (" + std::to_string(*values.inFile) + " in the file)";
  return text;
}

ChunkSummary Summarize(riff::ByteSource& source, const NodeInfo& node,
                       const descriptions::DescriptionTables& tables, bool hexView,
                       const NodeExtent& extent, std::optional<uint32_t> parentListType) {
  const ChunkFacts f =
      Examine(ReadHeader(source, node.offset), node, tables, hexView, extent, parentListType);
  ChunkSummary s;
  s.chunkPos = f.chunkPos;
  s.chunkSize = f.chunkSize;
  s.id = f.id;
  s.dataOffset = f.dataOffset;
  s.dataSize = f.dataSize;
  s.values = f.labels;
  s.fileOffset = std::to_string(f.labels.fileOffset);
  s.listOffset = LabelText(f.labels.listOffset);
  s.size = SizeText(f.labels);
  // None becomes "n/a" for chunks that neither are lists nor hold subchunks.
  s.subchunks = f.labels.subchunks ? std::to_string(*f.labels.subchunks) : kNotApplicable;
  s.view = f.view;
  s.title = TitleText(f);
  s.description = f.description;
  s.trailer = f.trailer;
  return s;
}

}  // namespace inspector
