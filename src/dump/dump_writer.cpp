#include "dump/dump_writer.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "dump/escape.h"
#include "inspector/display_text.h"
#include "inspector/node_report.h"
#include "riff/block_reader.h"
#include "riff/fourcc.h"

namespace dump {
namespace {

// Field reads go through blocks: the dump visits chunks in file order.
class BufferedSource final : public riff::ByteSource {
 public:
  explicit BufferedSource(riff::ByteSource& source) : reader_(source) {}
  size_t ReadAt(uint64_t offset, void* dst, size_t count) override {
    return reader_.ReadAt(offset, dst, count);
  }

 private:
  riff::BlockReader reader_;
};

// The four bytes of a code as text, none cut off.
std::string CodeText(uint32_t code) {
  char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = char((code >> (8 * i)) & 0xFF);
  return inspector::ToDisplayText(std::string_view(bytes, 4));
}

struct Node {
  int32_t depth = 0;
  std::string text;  // display text
  std::optional<uint32_t> id, listType;
  inspector::ChunkFacts facts;
  const std::string* title = nullptr;
  std::vector<inspector::FieldItem> fields;
};

class Writer {
 public:
  Writer(OutBuffer& out, const DumpOptions& options) : out_(out), options_(options) {}

  void Write(const Node& node, bool first) {
    if (options_.json) {
      WriteJson(node, first);
    } else {
      WriteText(node);
    }
  }

  const std::string* Title(const inspector::ChunkFacts& facts) {
    // Names live in the tables for the whole dump: each is made display text once.
    const char* key = facts.titleBytes ? facts.titleBytes->data() : nullptr;
    if (!key) return facts.view == inspector::ViewKind::kListSummary ? &unknown_ : &none_;
    auto [it, added] = titles_.try_emplace(key);
    if (added) it->second = inspector::TitleText(facts);
    return &it->second;
  }

 private:
  void Key(std::string_view key) {
    out_.Put('"');
    out_.Append(key);
    out_.Append("\":");
  }
  void String(std::string_view text) {
    out_.Put('"');
    AppendEscaped(out_, text, Escape::kJson);
    out_.Put('"');
  }
  template <typename Integer>
  void Number(const std::optional<Integer>& value) {
    if (value) {
      out_.PutNumber(*value);
    } else {
      out_.Append("null");
    }
  }
  void Code(const std::optional<uint32_t>& code) {
    if (code) {
      String(CodeText(*code));
    } else {
      out_.Append("null");
    }
  }

  void WriteJson(const Node& node, bool first) {
    const inspector::LabelValues& v = node.facts.labels;
    const uint32_t headerSize =
        riff::IsContainer(node.facts.id) ? riff::kListHeaderSize : riff::kHeaderSize;
    out_.Append(first ? "{\"depth\":" : ",{\"depth\":");
    out_.PutNumber(node.depth);
    out_.Append(",\"text\":");
    String(node.text);
    out_.Append(",\"id\":");
    Code(node.id);
    out_.Append(",\"listType\":");
    Code(node.listType);
    out_.Append(",\"offset\":");
    out_.PutNumber(v.fileOffset);
    out_.Append(",\"listOffset\":");
    Number(v.listOffset);
    out_.Append(",\"size\":");
    out_.PutNumber(v.size);
    out_.Append(",\"subchunks\":");
    Number(v.subchunks);
    out_.Append(",\"sizeField\":");
    out_.PutNumber(node.facts.chunkSize);
    out_.Append(",\"dataOffset\":");
    out_.PutNumber(node.facts.chunkPos + headerSize);
    out_.Append(",\"title\":");
    String(*node.title);
    out_.Append(",\"fields\":[");
    for (size_t i = 0; i < node.fields.size(); ++i) {
      out_.Append(i ? ",{\"name\":" : "{\"name\":");
      String(node.fields[i].name);
      out_.Append(",\"value\":");
      if (node.fields[i].value) {
        String(*node.fields[i].value);
      } else {
        out_.Append("null");
      }
      out_.Put('}');
    }
    out_.Append("]}");
  }

  void Indent(int32_t depth) {
    if (depth > kMaxIndentDepth) {
      out_.PutNumber(depth);
      out_.Put(' ');
      return;
    }
    static const std::string kSpaces(size_t(kMaxIndentDepth) * 2, ' ');
    out_.Append(std::string_view(kSpaces).substr(0, size_t(depth) * 2));
  }

  void WriteText(const Node& node) {
    const inspector::LabelValues& v = node.facts.labels;
    Indent(node.depth);
    AppendEscaped(out_, node.text, Escape::kTerminal);
    out_.Append("  File Offset: ");
    out_.PutNumber(v.fileOffset);
    out_.Append("  List Offset: ");
    if (v.listOffset) {
      out_.PutNumber(*v.listOffset);
    } else {
      out_.Append(inspector::kNotApplicable);
    }
    out_.Append("  Chunk Size: ");
    out_.PutNumber(v.size);
    out_.Append("  Subchunks: ");
    if (v.subchunks) {
      out_.PutNumber(*v.subchunks);
    } else {
      out_.Append(inspector::kNotApplicable);
    }
    if (!node.title->empty()) {
      out_.Append("  (");
      AppendEscaped(out_, *node.title, Escape::kTerminal);
      out_.Put(')');
    }
    out_.Put('\n');
    for (const auto& field : node.fields) {
      Indent(node.depth + 1);
      AppendEscaped(out_, field.name, Escape::kTerminal);
      out_.Append(" = ");
      if (field.value) AppendEscaped(out_, *field.value, Escape::kTerminal);
      out_.Put('\n');
    }
  }

  OutBuffer& out_;
  const DumpOptions& options_;
  std::unordered_map<const char*, std::string> titles_;
  const std::string unknown_ = inspector::kUnknownList;
  const std::string none_;
};

}  // namespace

void WriteNodes(OutBuffer& out, riff::ByteSource& source, const riff::ChunkTree& tree,
                const descriptions::DescriptionTables& tables, const DumpOptions& options) {
  BufferedSource buffered(source);
  Writer writer(out, options);
  const std::string_view separator =
      options.json ? std::string_view(".") : std::string_view(options.decimalSeparator);
  // Nodes are stored in file order, every parent before its subtree, which is the order
  // the tree shows them in; the ancestors of the node at hand give its depth.
  std::vector<int32_t> ancestors;
  Node node;
  for (size_t i = 0; i < tree.size(); ++i) {
    const auto index = int32_t(i);
    const riff::ChunkNode& stored = tree.node(index);
    while (!ancestors.empty() && ancestors.back() != stored.parent) ancestors.pop_back();
    node.depth = int32_t(ancestors.size());
    ancestors.push_back(index);

    const inspector::HeaderFields header = inspector::StoredHeader(buffered, tree, index);
    node.facts = inspector::Examine(header, inspector::InfoOf(tree, index), tables, false);
    node.text = inspector::ToDisplayText(tree.Text(index));
    node.id.reset();
    node.listType.reset();
    if (!tree.IsError(index)) {
      node.id = header.id;
      node.listType = header.listType;
    }
    node.title = writer.Title(node.facts);
    node.fields.clear();
    if (node.facts.view == inspector::ViewKind::kFieldList)
      node.fields =
          inspector::DecodeFields(buffered, node.facts.chunkPos + riff::kHeaderSize, tables,
                                  *node.facts.description, node.facts.chunkSize, separator);
    writer.Write(node, i == 0);
  }
}

void WriteDump(std::ostream& out, riff::ByteSource& source, const riff::ChunkTree& tree,
               const descriptions::DescriptionTables& tables, const DumpOptions& options) {
  OutBuffer buffer([&](std::string_view part) {
    out.write(part.data(), std::streamsize(part.size()));
    return bool(out);
  });
  WriteNodes(buffer, source, tree, tables, options);
  buffer.Flush();
}

}  // namespace dump
