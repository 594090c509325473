// Everything a selected node shows: its labels, its view, its title and decoded fields.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "inspector/chunk_summary.h"
#include "inspector/field_decoder.h"
#include "inspector/field_rows.h"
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

}  // namespace inspector
