#include "inspector/node_report.h"

#include "riff/fourcc.h"

namespace inspector {

NodeReport ReportNode(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
                      const descriptions::DescriptionTables& tables, bool hexView,
                      std::string_view decimalSeparator) {
  const riff::ChunkNode& n = tree.node(node);
  NodeInfo info;
  info.offset = n.offset;
  if (n.parent != riff::kNoParent) info.parentOffset = tree.node(n.parent).offset;
  info.childCount = n.childCount;

  NodeReport report;
  report.summary = Summarize(source, info, tables, hexView);
  if (report.summary.view == ViewKind::kFieldList) {
    report.fields =
        DecodeFields(source, report.summary.chunkPos + riff::kHeaderSize, tables,
                     *report.summary.description, report.summary.chunkSize, decimalSeparator);
  }
  return report;
}

}  // namespace inspector
