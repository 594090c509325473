#include "inspector/node_report.h"

#include "riff/fourcc.h"

namespace inspector {
namespace {

// How far back among a chunk's earlier siblings a layout looks for the chunk it chooses by.
constexpr uint32_t kMaxSiblingsBack = 1024;

}  // namespace

NodeReport ReportNodeRows(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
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
    SiblingFinder siblings;
    if (!tree.IsError(node)) {
      siblings = [&tree, node](uint32_t id) -> std::optional<ChunkPlace> {
        const int32_t parent = tree.node(node).parent;
        const uint32_t row = tree.Row(node);
        for (uint32_t back = 1; back <= row && back <= kMaxSiblingsBack; ++back) {
          const riff::ChunkNode& sibling = tree.node(tree.Child(parent, row - back));
          if (sibling.id == id) return ChunkPlace{sibling.offset + riff::kHeaderSize, sibling.size};
        }
        return std::nullopt;
      };
    }
    report.rows = MakeFieldRows(source, report.summary.chunkPos + riff::kHeaderSize, tables,
                                *report.summary.description, report.summary.chunkSize,
                                std::string(decimalSeparator), std::move(siblings));
  }
  return report;
}

NodeReport ReportNode(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
                      const descriptions::DescriptionTables& tables, bool hexView,
                      std::string_view decimalSeparator) {
  NodeReport report = ReportNodeRows(source, tree, node, tables, hexView, decimalSeparator);
  if (report.rows) {
    for (uint64_t i = 0; i < report.rows->size(); ++i) report.fields.push_back(report.rows->Row(i));
  }
  return report;
}

}  // namespace inspector
