// Fuzzes the header check, the walk and the node texts with a whole file.
#include <cstddef>
#include <cstdint>

#include "riff/header_check.h"
#include "riff/walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  riff::MemorySource source(std::vector<uint8_t>(data, data + size));
  const riff::FileHeader header = riff::CheckHeader(source);
  if (header.kind != riff::HeaderKind::kRiff) return 0;
  riff::ChunkTree tree;
  uint32_t listTypes = 0;
  // Chunks whose id starts with a digit hold subchunks from the byte that digit names.
  riff::ParseChunks(
      source, 0, riff::TopLevelLength(header.size), tree, [&](uint32_t) { ++listTypes; },
      [](uint32_t id, std::optional<uint32_t>) -> std::optional<uint32_t> {
        const uint32_t first = id & 0xFF;
        if (first >= '0' && first <= '9') return (first - '0') * 2;
        return std::nullopt;
      });
  for (size_t i = 0; i < tree.size(); ++i) {
    const auto& node = tree.node(int32_t(i));
    (void)tree.Text(int32_t(i));
    for (uint32_t r = 0; r < node.childCount; ++r) (void)tree.Row(tree.Child(int32_t(i), r));
  }
  return 0;
}
