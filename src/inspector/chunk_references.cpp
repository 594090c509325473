/*
 * Looks up one field of a referred-to chunk. Each chunk is decoded at most once while it stays
 * among the kKept entries last decoded. Entries match on data offset, size and id. next_ cycles
 * through the array, so a ninth distinct chunk replaces the one decoded earliest. A chunk with no
 * description is neither stored nor counted.
 */
#include "inspector/chunk_references.h"

namespace inspector {

std::optional<SelectorValue> ChunkReferences::Value(const ChunkPlace& place, uint32_t id,
                                                    const std::string& name) {
  Decoded* found = nullptr;
  for (Decoded& d : kept_) {
    if (d.dataOffset == place.dataOffset && d.size == place.size && d.id == id) {
      found = &d;
      break;
    }
  }
  if (!found) {
    const descriptions::ChunkDef* def = tables_.FindChunkDef(id);
    if (!def) return std::nullopt;
    found = &kept_[next_];
    next_ = (next_ + 1) % kKept;
    found->dataOffset = place.dataOffset;
    found->size = place.size;
    found->id = id;
    if (const descriptions::ChunkLayout* layout = tables_.Layout(*def)) {
      found->values = ExtFieldValues(source_, place.dataOffset, place.size, *layout);
    } else {
      found->values = ClassicFieldValues(source_, place.dataOffset, tables_, *def, place.size);
    }
    // Counts cache misses only.
    ++decoded_;
  }
  const auto it = found->values.find(name);
  if (it == found->values.end()) return std::nullopt;
  return it->second;
}

}  // namespace inspector
