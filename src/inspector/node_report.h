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

NodeReport ReportNode(riff::ByteSource& source, const riff::ChunkTree& tree, int32_t node,
                      const descriptions::DescriptionTables& tables, bool hexView,
                      std::string_view decimalSeparator);

}  // namespace inspector
