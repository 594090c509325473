// One node of the dump as a text line (with its field lines) or as a JSON object.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dump/escape.h"
#include "dump/out_buffer.h"
#include "inspector/chunk_summary.h"
#include "inspector/field_rows.h"
#include "riff/byte_source.h"
#include "riff/chunk_tree.h"

namespace dump {

// Nodes deeper than this are written with their depth as a number instead of indentation,
// so that the output stays linear in the number of nodes.
inline constexpr int32_t kMaxIndentDepth = 64;

enum class NodeKind : uint8_t {
  kChunk,
  kError,     // the walk stopped: no header of its own
  kTrailing,  // bytes after the chunks that form no chunk
};

struct DumpNode {
  int32_t index = 0;
  int32_t depth = 0;
  int32_t parent = riff::kNoParent;  // the index of the list that holds it
  NodeKind kind = NodeKind::kChunk;
  bool zeros = false;              // trailing data of zero bytes only
  bool trailer = false;            // trailing data that is an ID3v1 tag
  bool afterRiff = false;          // found after the first RIFF chunk
  inspector::HeaderFields header;  // as the walk stored it
  const inspector::ChunkFacts* facts = nullptr;
  const std::string* title = nullptr;    // display text, escaped for the format written
  inspector::FieldRows* rows = nullptr;  // a described chunk's fields, read as written
  riff::ByteSource* source = nullptr;    // where texts too large to hold are read from

  bool IsError() const { return kind == NodeKind::kError; }
  bool IsTrailing() const { return kind == NodeKind::kTrailing; }
};

// Four printable ASCII bytes that neither format escapes: written as they stand, the
// same as their display text.
bool PlainCode(uint32_t code);

// A leaf chunk's text as the node line shows it, escaped for `escape`: its id's four
// bytes, any of them escaped.
std::string LeafText(uint32_t id, Escape escape);
// A code as a JSON string's contents (no quotes), as the "id" key holds it.
std::string JsonCodeText(uint32_t code);

// The line of the node, indented by depth, and one "name = value" line per field.
void WriteTextNode(OutBuffer& out, const DumpNode& node);

// The node's JSON object, preceded by a comma unless it is the first. With `withBrace`
// false, the object's keys only and its closing brace: the caller has opened it.
void WriteJsonNode(OutBuffer& out, const DumpNode& node, bool first, bool withBrace = true);

}  // namespace dump
