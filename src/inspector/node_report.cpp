#include "inspector/node_report.h"

#include "riff/fourcc.h"

namespace inspector {

NodeInfo InfoOf(const riff::ChunkTree& tree, int32_t node) {
  const riff::ChunkNode& n = tree.node(node);
  NodeInfo info;
  info.offset = n.offset;
  if (n.parent != riff::kNoParent) info.parentOffset = tree.node(n.parent).offset;
  info.childCount = n.childCount;
  return info;
}

HeaderFields StoredHeader(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node) {
  const riff::ChunkNode& n = tree.node(node);
  if (tree.IsError(node)) return ReadHeader(source, n.offset);
  HeaderFields h;
  h.id = n.id;
  h.size = n.size;
  // The walk adds a container's node only once its list type has been read.
  if (riff::IsContainer(n.id)) h.listType = n.listType;
  return h;
}

NodeReport ReportNode(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
                      const descriptions::DescriptionTables& tables, bool hexView,
                      std::string_view decimalSeparator) {
  NodeReport report;
  report.summary = Summarize(source, InfoOf(tree, node), tables, hexView);
  if (report.summary.view == ViewKind::kFieldList) {
    report.fields =
        DecodeFields(source, report.summary.chunkPos + riff::kHeaderSize, tables,
                     *report.summary.description, report.summary.chunkSize, decimalSeparator);
  }
  return report;
}

}  // namespace inspector
