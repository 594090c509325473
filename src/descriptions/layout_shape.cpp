#include "descriptions/layout_shape.h"

#include <algorithm>

namespace descriptions {

bool ShapeOf(const LayoutBody& body, EntryShape& shape, std::string* why, bool sized) {
  shape = {};
  const auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  for (const LayoutNode& node : body) {
    switch (node.kind) {
      case LayoutNode::Kind::kField:
        if (sized && (RunsToEnd(node.field) || VariesInSize(node.field))) {
          ++shape.rows;  // its bytes are counted as it is read
          break;
        }
        if (node.field.bytes == 0 || node.field.kind == FieldKind::kPrefixedText)
          return fail("a repeated group cannot hold a field whose size is not fixed");
        shape.bytes += node.field.bytes;
        ++shape.rows;
        break;
      case LayoutNode::Kind::kSkip:
        if (!node.skipBytes.items.empty() && !sized)
          return fail(
              "a skip of computed bytes stands only in a group whose entries give their size");
        shape.bytes += node.skip;
        break;
      case LayoutNode::Kind::kBits:
        shape.bytes += node.bitsWidth / 8u;
        for (const FieldSpec& spec : node.bitFields) shape.rows += spec.hidden ? 0 : 1;
        break;
      case LayoutNode::Kind::kDerived:
        ++shape.rows;
        break;
      case LayoutNode::Kind::kRepeat: {
        // Read with the entry, at once: it adds its rows (one entry's at least), and its
        // bytes are counted as they are read.
        if (!sized) return fail("a repeated group cannot hold another repeat");
        EntryShape inner;
        if (!ShapeOf(node.body, inner, why, true)) return false;
        shape.rows += inner.rows;
        break;
      }
      case LayoutNode::Kind::kAt: {
        // Read elsewhere in the chunk: it adds rows, not bytes.
        if (!sized) return fail("an at block stands only in a group whose entries give their size");
        EntryShape elsewhere;
        if (!ShapeOf(node.body, elsewhere, why, true)) return false;
        shape.rows += elsewhere.rows;
        break;
      }
      case LayoutNode::Kind::kSwitch: {
        bool first = true;
        EntryShape common;
        bool hasElse = false;
        for (const SwitchCase& c : node.cases) {
          EntryShape one;
          if (!ShapeOf(c.body, one, why, sized)) return false;
          hasElse = hasElse || c.values.empty();
          if (sized) {  // each entry is read for itself: cases may differ
            common.rows = std::max(common.rows, one.rows);
            common.bytes = std::max(common.bytes, one.bytes);
            first = false;
            continue;
          }
          if (!first && (one.bytes != common.bytes || one.rows != common.rows))
            return fail(
                "the cases of a switch in a repeated group must take the same bytes and rows");
          common = one;
          first = false;
        }
        if (!sized && !first && !hasElse && (common.bytes || common.rows))
          return fail("a switch in a repeated group needs an else of the same bytes and rows");
        shape.bytes += common.bytes;
        shape.rows += common.rows;
        break;
      }
    }
  }
  return true;
}

}  // namespace descriptions
