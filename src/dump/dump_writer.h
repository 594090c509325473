// The chunk tree of a walked file as text or JSON: for each node what the window shows
// when it is selected with Hex View off.
#pragma once

#include <ostream>
#include <string>

#include "descriptions/description_tables.h"
#include "riff/byte_source.h"
#include "riff/chunk_tree.h"

namespace dump {

struct DumpOptions {
  bool json = false;
  std::string decimalSeparator = ".";
};

// Nodes deeper than this are written with their depth as a number instead of indentation,
// so that the output stays linear in the number of nodes.
inline constexpr int32_t kMaxIndentDepth = 64;

void WriteDump(std::ostream& out, riff::ByteSource& source, const riff::ChunkTree& tree,
               const descriptions::DescriptionTables& tables, const DumpOptions& options);

// A JSON string literal of a UTF-8 text.
std::string JsonString(const std::string& text);
// A text for a terminal: control characters written as \xNN, so that bytes from a file
// cannot drive the terminal.
std::string TerminalSafe(const std::string& text);

}  // namespace dump
