#include "dump/dump_writer.h"

#include <cstdio>
#include <vector>

#include "inspector/display_text.h"
#include "inspector/node_report.h"

namespace dump {
namespace {

std::string Escaped(const std::string& text, bool json) {
  std::string out;
  out.reserve(text.size() + 2);
  for (const char ch : text) {
    const auto c = uint8_t(ch);
    if (json && (ch == '"' || ch == '\\')) {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, json ? "\\u%04x" : "\\x%02X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

void WriteJsonNode(std::ostream& out, int32_t depth, const std::string& text,
                   const inspector::NodeReport& r) {
  const auto& s = r.summary;
  out << "{\"depth\":" << depth << ",\"text\":" << JsonString(text)
      << ",\"offset\":" << JsonString(s.fileOffset)
      << ",\"listOffset\":" << JsonString(s.listOffset) << ",\"size\":" << JsonString(s.size)
      << ",\"subchunks\":" << JsonString(s.subchunks) << ",\"title\":" << JsonString(s.title)
      << ",\"fields\":[";
  for (uint64_t i = 0; r.rows && i < r.rows->size(); ++i) {
    const inspector::FieldItem field = r.rows->Row(i);
    out << (i ? "," : "") << "{\"name\":" << JsonString(field.name)
        << ",\"value\":" << JsonString(field.value.value_or("")) << "}";
  }
  out << "]}";
}

void WriteTextNode(std::ostream& out, int32_t depth, const std::string& text,
                   const inspector::NodeReport& r) {
  auto prefix = [](int32_t d) {
    return d > kMaxIndentDepth ? std::to_string(d) + " " : std::string(size_t(d) * 2, ' ');
  };
  const auto& s = r.summary;
  out << prefix(depth) << TerminalSafe(text) << "  File Offset: " << s.fileOffset
      << "  List Offset: " << s.listOffset << "  Chunk Size: " << s.size
      << "  Subchunks: " << s.subchunks;
  if (!s.title.empty()) out << "  (" << TerminalSafe(s.title) << ")";
  out << '\n';
  for (uint64_t i = 0; r.rows && i < r.rows->size(); ++i) {
    const inspector::FieldItem field = r.rows->Row(i);
    out << prefix(depth + 1) << TerminalSafe(field.name) << " = "
        << TerminalSafe(field.value.value_or("")) << '\n';
  }
}

}  // namespace

std::string JsonString(const std::string& text) {
  return "\"" + Escaped(text, true) + "\"";
}
std::string TerminalSafe(const std::string& text) {
  return Escaped(text, false);
}

void WriteDump(std::ostream& out, riff::ByteSource& source, const riff::ChunkTree& tree,
               const descriptions::DescriptionTables& tables, const DumpOptions& options) {
  // Nodes are stored in file order, every parent before its children: one pass gives
  // each node's depth and the order the tree shows them in.
  std::vector<int32_t> depth(tree.size(), 0);
  if (options.json) out << "[";
  for (size_t i = 0; i < tree.size(); ++i) {
    const auto index = int32_t(i);
    const int32_t parent = tree.node(index).parent;
    depth[i] = parent == riff::kNoParent ? 0 : depth[size_t(parent)] + 1;
    const auto report =
        inspector::ReportNodeRows(source, tree, index, tables, false, options.decimalSeparator);
    const std::string text = inspector::ToDisplayText(tree.Text(index));
    if (options.json) {
      out << (i ? ",\n" : "\n");
      WriteJsonNode(out, depth[i], text, report);
    } else {
      WriteTextNode(out, depth[i], text, report);
    }
  }
  if (options.json) out << "\n]\n";
}

}  // namespace dump
