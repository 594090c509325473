// Everything a selected node shows: its labels, its view, its title and decoded fields.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "inspector/chunk_summary.h"
#include "inspector/field_decoder.h"
#include "inspector/field_rows.h"
#include "inspector/sibling_index.h"
#include "riff/chunk_tree.h"

namespace inspector {

struct NodeReport {
  ChunkSummary summary;
  std::vector<FieldItem> fields;  // filled for the field list only, by ReportNode
  // The field list's rows, read when asked for; they read from the source and the
  // tables, which must outlive them.
  std::shared_ptr<FieldRows> rows;
};

// The summary and the rows of the field list, none of them decoded yet.
NodeReport ReportNodeRows(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
                          const descriptions::DescriptionTables& tables, bool hexView,
                          std::string_view decimalSeparator);

// The same with every row decoded into `fields`.
NodeReport ReportNode(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
                      const descriptions::DescriptionTables& tables, bool hexView,
                      std::string_view decimalSeparator);

// Finds, for a layout that chooses by an earlier chunk, the nearest chunk with an id before
// `node` in its list; none for the "Error" node. An index (which must outlive the finder)
// makes the look-up cheap where it is made for many chunks of one tree.
SiblingFinder SiblingsOf(const riff::ChunkTree& tree, int32_t node, SiblingIndex* index = nullptr);

// The node's offset, its parent's offset and its child count.
NodeInfo InfoOf(const riff::ChunkTree& tree, int32_t node);
// The lowered list type of the node's parent; none at the top and for the "Error" node.
std::optional<uint32_t> ParentListType(const riff::ChunkTree& tree, int32_t node);

// What the walk learnt of the node beyond its header.
NodeExtent ExtentOf(const riff::ChunkTree& tree, int32_t node);

// The header the walk stored for a node, without reading the file. The "Error" node
// stores none: it shows the chunk at its offset 0, read from `source`.
HeaderFields StoredHeader(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node);

}  // namespace inspector
