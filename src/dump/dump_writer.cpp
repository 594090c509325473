#include "dump/dump_writer.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "dump/escape.h"
#include "inspector/chunk_references.h"
#include "inspector/id3v1_rows.h"
#include "inspector/node_report.h"
#include "riff/block_reader.h"
#include "riff/fourcc.h"

namespace dump {
namespace {

// Each title as display text escaped for the output, made once: names live in the tables
// for the whole dump.
class Titles final {
 public:
  explicit Titles(Escape escape) : escape_(escape) {}
  const std::string* Of(const inspector::ChunkFacts& facts) {
    if (!facts.titleBytes)
      return facts.view == inspector::ViewKind::kListSummary ? &unknown_ : &none_;
    auto [it, added] = titles_.try_emplace(facts.titleBytes->data());
    if (added) it->second = Escaped(inspector::TitleText(facts), escape_);
    return &it->second;
  }

 private:
  Escape escape_;
  std::unordered_map<const char*, std::string> titles_;
  const std::string unknown_ = inspector::kUnknownList;
  const std::string none_;
};

}  // namespace

void WriteNodes(OutBuffer& out, riff::ByteSource& source, const riff::ChunkTree& tree,
                const descriptions::DescriptionTables& tables, const DumpOptions& options) {
  riff::BufferedSource buffered(source);
  Titles titles(options.json ? Escape::kJson : Escape::kTerminal);
  const std::string_view separator =
      options.json ? std::string_view(".") : std::string_view(options.decimalSeparator);
  // Nodes are stored in file order, every parent before its subtree, which is the order
  // the tree shows them in; the open containers above the node at hand give its depth.
  std::vector<int32_t> ancestors;
  // Layouts that choose by an earlier chunk: the chunk is found and decoded once for all
  // the chunks that refer to it.
  inspector::SiblingIndex siblings(tree);
  inspector::ChunkReferences references(buffered, tables);
  DumpNode node;
  node.source = &buffered;
  for (size_t i = 0; i < tree.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    const riff::ChunkNode stored = tree.node(index);
    while (!ancestors.empty() && ancestors.back() != stored.parent) ancestors.pop_back();
    node.depth = static_cast<int32_t>(ancestors.size());
    if (tree.IsList(index) || tree.HoldsSubchunks(index)) ancestors.push_back(index);

    node.index = index;
    node.parent = tree.IsError(index) ? riff::kNoParent : stored.parent;
    node.kind = tree.IsError(index)      ? NodeKind::kError
                : tree.IsTrailing(index) ? NodeKind::kTrailing
                                         : NodeKind::kChunk;
    node.zeros = tree.TrailingIsZero();
    node.trailer = tree.IsTrailer(index);
    node.afterRiff = tree.IsAfterRiff(index);
    node.header = inspector::StoredHeader(buffered, tree, index);
    const inspector::ChunkFacts facts = inspector::Examine(
        node.header, inspector::InfoOf(tree, index), tables, false,
        inspector::ExtentOf(tree, index), inspector::ParentListType(tree, index));
    node.facts = &facts;
    node.title = titles.Of(facts);
    std::unique_ptr<inspector::FieldRows> rows;
    if (facts.trailer)
      rows = inspector::MakeId3v1Rows(buffered, facts.dataOffset);
    else if (facts.view == inspector::ViewKind::kFieldList)
      rows = inspector::MakeFieldRows(buffered, facts.chunkPos + riff::kHeaderSize, tables,
                                      *facts.description, facts.chunkSize, std::string(separator),
                                      inspector::SiblingsOf(tree, index, &siblings), &references);
    node.rows = rows.get();
    WriteNode(out, node, options);
  }
}

void WriteNode(OutBuffer& out, const DumpNode& node, const DumpOptions& options) {
  if (options.jsonNodes) {
    out.Append(options.nodeLineHead);
    out.Append(",\"index\":");
    out.PutNumber(node.index);
    WriteJsonNode(out, node, false, false);
    out.Put('\n');
  } else if (options.json) {
    WriteJsonNode(out, node, node.index == 0);
  } else {
    WriteTextNode(out, node);
  }
}

void WriteDump(std::ostream& out, riff::ByteSource& source, const riff::ChunkTree& tree,
               const descriptions::DescriptionTables& tables, const DumpOptions& options) {
  OutBuffer buffer([&](std::string_view part) {
    out.write(part.data(), std::streamsize(part.size()));
    return static_cast<bool>(out);
  });
  WriteNodes(buffer, source, tree, tables, options);
  buffer.Flush();
}

}  // namespace dump
