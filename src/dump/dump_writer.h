// The chunk tree of a walked file as text lines or JSON: for each node what the window
// shows when it is selected with Hex View off.
#pragma once

#include <ostream>
#include <string>

#include "descriptions/description_tables.h"
#include "dump/node_format.h"
#include "dump/out_buffer.h"
#include "riff/byte_source.h"
#include "riff/chunk_tree.h"

namespace dump {

struct DumpOptions {
  bool json = false;
  // With json: one line per node instead of one array, each opened with `nodeLineHead`
  // (the file's key) and the node's index.
  bool jsonNodes = false;
  std::string nodeLineHead;
  // The decimal separator of float values in text output, the user's as in the window.
  // JSON always has ".".
  std::string decimalSeparator = ".";
};

// Writes every node in the order the tree shows them: one line per node and one per
// field in text, or the node objects of a JSON array, comma-separated, without the
// brackets, or one JSON line per node. Labels come from the headers the walk stored; fields are
// read from `source`.
void WriteNodes(OutBuffer& out, riff::ByteSource& source, const riff::ChunkTree& tree,
                const descriptions::DescriptionTables& tables, const DumpOptions& options);

// One node in the chosen format.
void WriteNode(OutBuffer& out, const DumpNode& node, const DumpOptions& options);

// The same into a stream.
void WriteDump(std::ostream& out, riff::ByteSource& source, const riff::ChunkTree& tree,
               const descriptions::DescriptionTables& tables, const DumpOptions& options);

}  // namespace dump
