// Everything a selected node shows: its labels, its view, its title and decoded fields.
#pragma once

#include <string_view>
#include <vector>

#include "inspector/chunk_summary.h"
#include "inspector/field_decoder.h"
#include "riff/chunk_tree.h"

namespace inspector {

struct NodeReport {
  ChunkSummary summary;
  std::vector<FieldItem> fields;  // filled for the field list only
};

// The window's road: the header is read back from the file at every selection.
NodeReport ReportNode(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
                      const descriptions::DescriptionTables& tables, bool hexView,
                      std::string_view decimalSeparator);

// The node's offset, its parent's offset and its child count.
NodeInfo InfoOf(const riff::ChunkTree& tree, int32_t node);

// The header the walk stored for a node, without reading the file. The "Error" node
// stores none: it shows the chunk at its offset 0, read from `source`.
HeaderFields StoredHeader(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node);

}  // namespace inspector
