/*
 * Turns a node of a walked chunk tree into what the inspector shows. ReportNodeRows summarises the
 * node from facts gathered by InfoOf, ExtentOf and ParentListType, then picks its rows. A trailer
 * gets ID3v1 rows and a field list gets lazily decoded field rows, falling back to the hex dump
 * when an extended layout yields none; ReportNode then decodes every row as well. StoredHeader and
 * SiblingsOf answer from the tree alone, except that the "Error" node's header is read from the
 * file.
 */
#include "inspector/node_report.h"

#include "inspector/id3v1_rows.h"
#include "riff/fourcc.h"

namespace inspector {
NodeInfo InfoOf(const riff::ChunkTree& tree, int32_t node) {
  const riff::ChunkNode& n = tree.node(node);
  NodeInfo info;
  info.offset = n.offset;
  if (n.parent != riff::kNoParent) {
    info.parentOffset = tree.node(n.parent).offset;
    info.parentHolds = tree.HoldsSubchunks(n.parent);
  }
  info.childCount = n.childCount;
  info.holds = tree.HoldsSubchunks(node);
  return info;
}

NodeExtent ExtentOf(const riff::ChunkTree& tree, int32_t node) {
  NodeExtent extent;
  // The data size is filled only for a node with a wide size or a trailing node; other nodes keep
  // the default.
  if (tree.HasWideSize(node) || tree.IsTrailing(node)) extent.dataSize = tree.DataSize(node);
  // The "Error" node shows the first chunk, by its 64-bit size where one stands for it.
  if (tree.IsError(node) && tree.errorIndex() > 0 && tree.HasWideSize(0))
    extent.dataSize = tree.DataSize(0);
  extent.inFile = tree.DataInFile(node);
  extent.trailing = tree.IsTrailing(node);
  extent.trailer = tree.IsTrailer(node);
  return extent;
}

HeaderFields StoredHeader(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node) {
  const riff::ChunkNode n = tree.node(node);
  if (tree.IsError(node)) return ReadHeader(source, n.offset);
  HeaderFields h;
  h.id = n.id;
  h.size = n.size;
  // The walk adds a container's node only once its list type has been read.
  h.list = tree.IsList(node);
  if (h.list) h.listType = n.listType;
  return h;
}

std::optional<uint32_t> ParentListType(const riff::ChunkTree& tree, int32_t node) {
  const int32_t parent = tree.node(node).parent;
  if (parent == riff::kNoParent || tree.IsError(node)) return std::nullopt;
  return riff::LowerListType(tree.node(parent).listType);
}

SiblingFinder SiblingsOf(const riff::ChunkTree& tree, int32_t node, SiblingIndex* index) {
  if (tree.IsError(node)) return {};
  // The finder holds `tree` by reference and `index` by pointer, so both must outlive it; the
  // place it returns starts just after the found chunk's header.
  return [&tree, node, index](uint32_t id) -> std::optional<ChunkPlace> {
    const std::optional<int32_t> sibling =
        index ? index->Before(node, id) : NearestSiblingBefore(tree, node, id);
    if (!sibling) return std::nullopt;
    const riff::ChunkNode& found = tree.node(*sibling);
    return ChunkPlace{found.offset + riff::kHeaderSize, found.size};
  };
}

NodeReport ReportNodeRows(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
                          const descriptions::DescriptionTables& tables, bool hexView,
                          std::string_view decimalSeparator) {
  NodeReport report;
  report.summary = Summarize(source, InfoOf(tree, node), tables, hexView, ExtentOf(tree, node),
                             ParentListType(tree, node));
  if (report.summary.trailer) {
    // The trailer check comes before the view check, so an ID3v1 tag gets its own rows whatever
    // view the summary chose.
    report.rows = MakeId3v1Rows(source, report.summary.dataOffset);
  } else if (report.summary.view == ViewKind::kFieldList) {
    // Field rows start after the chunk's header; no sibling index is passed, so each look-up goes
    // through NearestSiblingBefore.
    report.rows = MakeFieldRows(source, report.summary.chunkPos + riff::kHeaderSize, tables,
                                *report.summary.description, report.summary.chunkSize,
                                std::string(decimalSeparator), SiblingsOf(tree, node));
    // An extended layout that shows no row (no fields, or no case for this chunk) leaves
    // the data to the dump rather than to an empty list.
    if (report.rows->size() == 0 && tables.Layout(*report.summary.description)) {
      // Clearing the description and title as well keeps the summary consistent with a plain dump.
      report.rows.reset();
      report.summary.view = ViewKind::kHexDump;
      report.summary.description = nullptr;
      report.summary.title.clear();
    }
  }
  return report;
}

NodeReport ReportNode(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
                      const descriptions::DescriptionTables& tables, bool hexView,
                      std::string_view decimalSeparator) {
  // Every row is decoded here at once, so the cost grows with the row count, unlike
  // ReportNodeRows; the rows object also stays in the report.
  NodeReport report = ReportNodeRows(source, tree, node, tables, hexView, decimalSeparator);
  if (report.rows) {
    for (uint64_t i = 0; i < report.rows->size(); ++i) report.fields.push_back(report.rows->Row(i));
  }
  return report;
}

}  // namespace inspector
