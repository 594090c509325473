/*
 * Finds a node in the flat store. IdQuery packs typed characters into an id word and TextQuery
 * lowers a needle. For a text query, FindNode first collects the description entries whose names
 * hold the needle. It then walks the store in a circle from the node after `start`, testing each
 * node's id or list type, its shown text, or whether its id or lowered list type is among those
 * entries. The walk runs in slices that check for a cancel and add to control.done.
 */
#include "search/node_search.h"

#include <algorithm>
#include <vector>

#include "riff/fourcc.h"

namespace search {
namespace {

// Only A to Z are lowered, so every other byte, including UTF-8, must match exactly.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string Lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

// Only the hay is lowered, one character at a time, since the needle comes in lowered. An empty
// needle matches at the first position.
bool Contains(std::string_view hay, std::string_view loweredNeedle) {
  if (loweredNeedle.size() > hay.size()) return false;
  for (size_t at = 0; at + loweredNeedle.size() <= hay.size(); ++at) {
    size_t i = 0;
    while (i < loweredNeedle.size() && Lower(hay[at + i]) == loweredNeedle[i]) ++i;
    if (i == loweredNeedle.size()) return true;
  }
  return false;
}

// The node text as the tree shows it, built without allocating: "LIST(INFO)", "fmt ".
std::string_view NodeText(const riff::ChunkNode& n, char (&buffer)[12]) {
  // Id bytes are taken lowest first. Four id bytes, '(', four list bytes and ')' come to at most
  // 10 of the 12 characters.
  size_t len = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((n.id >> (8 * i)) & 0xFF);
    if (c == '\0') return {buffer, len};  // a zero byte ends the text
    buffer[len++] = c;
  }
  // For a container, the list type follows in parentheses; a zero byte in it ends the text before
  // the ')'.
  if (!riff::IsContainer(n.id)) return {buffer, len};
  buffer[len++] = '(';
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((n.listType >> (8 * i)) & 0xFF);
    if (c == '\0') return {buffer, len};
    buffer[len++] = c;
  }
  buffer[len++] = ')';
  return {buffer, len};
}

// The ids and lowered list types whose description name holds the needle: few, since
// the tables hold at most 256 entries each.
struct NameHits {
  std::vector<uint32_t> ids;
  std::vector<uint32_t> lists;
  bool empty() const { return ids.empty() && lists.empty(); }
};

NameHits NamesHolding(const descriptions::DescriptionTables* defs, std::string_view needle) {
  NameHits hits;
  if (!defs) return hits;
  for (uint32_t i = 0; i < defs->numChunkDefs; ++i) {
    const descriptions::ChunkDef& def = defs->chunkDefs[i];
    // The first description of an id is the one shown.
    if (defs->FindChunkDef(def.id) == &def && Contains(defs->TextAt(def.nameOfs), needle))
      hits.ids.push_back(def.id);
  }
  for (uint32_t i = 0; i < defs->numListDefs; ++i) {
    const auto name = defs->ListName(defs->listDefs[i].listType);
    // A list type that ListName gives no name for is never a hit.
    if (name && Contains(*name, needle)) hits.lists.push_back(defs->listDefs[i].listType);
  }
  return hits;
}

bool Holds(const std::vector<uint32_t>& codes, uint32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

std::optional<NodeQuery> IdQuery(std::string_view typed) {
  // More than four characters cannot be an id. "ab" packs as 'a', 'b', ' ', ' ' with 'a' in the
  // lowest byte.
  if (typed.empty() || typed.size() > 4) return std::nullopt;
  NodeQuery query;
  query.kind = NodeQuery::Kind::kId;
  for (size_t i = 0; i < 4; ++i) {
    const uint8_t c = i < typed.size() ? static_cast<uint8_t>(typed[i]) : static_cast<uint8_t>(' ');
    query.code |= static_cast<uint32_t>(c) << (8 * i);
  }
  return query;
}

std::optional<NodeQuery> TextQuery(std::string_view typed) {
  if (typed.empty()) return std::nullopt;
  NodeQuery query;
  query.kind = NodeQuery::Kind::kText;
  query.needle = Lowered(typed);
  return query;
}

NodeFound FindNode(const riff::ChunkTree& tree, const descriptions::DescriptionTables* defs,
                   const NodeQuery& query, int32_t start, Direction direction, Control& control) {
  const int64_t count = static_cast<int64_t>(tree.size());
  if (count == 0) return {};
  // The names are collected once per search, not once per node.
  const NameHits names =
      query.kind == NodeQuery::Kind::kText ? NamesHolding(defs, query.needle) : NameHits{};
  const auto matches = [&](int32_t index) {
    if (tree.IsError(index)) return false;
    const riff::ChunkNode& n = tree.node(index);
    const bool container = riff::IsContainer(n.id);
    if (query.kind == NodeQuery::Kind::kId)
      return n.id == query.code || (container && n.listType == query.code);
    char buffer[12];
    if (Contains(NodeText(n, buffer), query.needle)) return true;
    if (names.empty()) return false;
    // A container is looked up by its list type lowered through riff::LowerListType; any other
    // node by its exact id.
    return container ? Holds(names.lists, riff::LowerListType(n.listType)) : Holds(names.ids, n.id);
  };

  const int64_t step = direction == Direction::kForward ? 1 : -1;
  int64_t at = start;
  // A start out of range is put just outside the store, so the first step lands on node 0 going
  // forward, or on node count-1 going back.
  if (start < 0 || start >= count) at = direction == Direction::kForward ? -1 : count;
  // Checked in slices, so that a cancel is seen within a few milliseconds.
  constexpr int64_t kSlice = 1 << 16;
  for (int64_t seen = 0; seen < count;) {
    if (control.Cancelled()) return {Outcome::kCancelled, -1};
    const int64_t slice = std::min(kSlice, count - seen);
    for (int64_t i = 0; i < slice; ++i) {
      // The double modulo keeps `at` in 0..count-1 when stepping back: at 0 gives (-1 % count +
      // count) % count = count - 1.
      at = ((at + step) % count + count) % count;
      if (matches(static_cast<int32_t>(at))) {
        // A hit adds only the nodes looked at in this slice, so each node is counted once.
        control.Add(static_cast<uint64_t>(seen + i + 1));
        return {Outcome::kFound, static_cast<int32_t>(at)};
      }
    }
    seen += slice;
    control.Add(static_cast<uint64_t>(slice));
  }
  // All count nodes were looked at once and none matched.
  return {};
}

}  // namespace search
