// Finding a node in the store: by chunk id or list type, or by a text in the node's text
// or in the description name of its chunk or list. Runs over the flat store, not the view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "descriptions/description_tables.h"
#include "riff/chunk_tree.h"
#include "search/search_control.h"

namespace search {

struct NodeQuery {
  enum class Kind {
    kId,    // a chunk's id, or a list's type, exactly (case counts)
    kText,  // a part of the node text or of a description name, ASCII case ignored
  };
  Kind kind = Kind::kId;
  uint32_t code = 0;   // kId: four bytes as one little-endian word
  std::string needle;  // kText: lowered
};

// An id as typed: one to four characters, blanks added at the end ("fmt" is "fmt ").
std::optional<NodeQuery> IdQuery(std::string_view typed);
// A text as typed; none when empty.
std::optional<NodeQuery> TextQuery(std::string_view typed);

struct NodeFound {
  Outcome outcome = Outcome::kNotFound;
  int32_t node = -1;
};

// Looks at every node once, starting next to `start` in `direction` and coming round to
// `start` itself last (start -1: from the first node, or the last going backward). The
// "Error" node never matches. `defs` may be null. Adds one to control.done per node.
NodeFound FindNode(const riff::ChunkTree& tree, const descriptions::DescriptionTables* defs,
                   const NodeQuery& query, int32_t start, Direction direction, Control& control);

}  // namespace search
