#include "descriptions/description_tables.h"

#include <cstring>

namespace descriptions {

void DescriptionTables::Clear() {
  numChunkDefs = 0;
  numListDefs = 0;
  std::vector<uint8_t>().swap(defText);
  for (auto& layout : layouts) layout.reset();
  scopes.fill(0);
  wildcards.fill(0);
  holds.fill(0);
  anyHolds = false;
  parsedCost = 0;
  problems.clear();
}

const ChunkLayout* DescriptionTables::Layout(const ChunkDef& chunk) const {
  const auto at = reinterpret_cast<uintptr_t>(&chunk);
  const auto first = reinterpret_cast<uintptr_t>(chunkDefs.data());
  if (at < first || at >= first + sizeof chunkDefs) return nullptr;
  return layouts[(at - first) / sizeof(ChunkDef)].get();
}

bool DescriptionTables::HasListDef(uint32_t loweredListType) const {
  for (uint32_t i = 0; i < numListDefs; ++i)
    if (listDefs[i].listType == loweredListType) return true;
  return false;
}

std::optional<std::string_view> DescriptionTables::ListName(uint32_t loweredListType) const {
  for (uint32_t i = 0; i < numListDefs; ++i) {
    if (listDefs[i].listType != loweredListType) continue;
    if (listDefs[i].nameOfs == kNoName) return std::nullopt;
    return TextAt(static_cast<uint32_t>(listDefs[i].nameOfs));
  }
  return std::nullopt;
}

const ChunkDef* DescriptionTables::FindChunkDef(uint32_t id) const {
  for (uint32_t i = 0; i < numChunkDefs; ++i)
    if (IdMatches(i, id)) return &chunkDefs[i];
  return nullptr;
}

bool DescriptionTables::IdMatches(uint32_t index, uint32_t id) const {
  const uint32_t wild = wildcards[index];
  if (wild == 0) return chunkDefs[index].id == id;
  for (uint32_t b = 0; b < 4; ++b) {
    const auto want = static_cast<uint8_t>(chunkDefs[index].id >> (8 * b));
    const auto have = static_cast<uint8_t>(id >> (8 * b));
    if ((wild >> b & 1) ? !(have >= '0' && have <= '9') : have != want) return false;
  }
  return true;
}

const ChunkDef* DescriptionTables::FindChunkDef(uint32_t id,
                                                std::optional<uint32_t> parentListType) const {
  for (uint32_t i = 0; i < numChunkDefs; ++i) {
    if (!IdMatches(i, id)) continue;
    if (scopes[i] != 0 && (!parentListType || *parentListType != scopes[i])) continue;
    return &chunkDefs[i];
  }
  return nullptr;
}

std::optional<uint32_t> DescriptionTables::SubchunksAt(
    uint32_t id, std::optional<uint32_t> parentListType) const {
  // Asked at every chunk of the file: most descriptions hold no such chunk.
  if (!anyHolds) return std::nullopt;
  const ChunkDef* def = FindChunkDef(id, parentListType);
  if (!def || !Layout(*def)) return std::nullopt;
  const uint32_t held = holds[static_cast<size_t>(def - chunkDefs.data())];
  if (held == 0) return std::nullopt;
  return held - 1;
}

FieldDef DescriptionTables::Field(const ChunkDef& chunk, uint32_t index) const {
  const size_t at =
      static_cast<size_t>(chunk.fieldsOfs) + static_cast<size_t>(index) * kFieldRecordSize;
  FieldDef field;
  if (at + kFieldRecordSize > defText.size()) return field;
  std::memcpy(&field.nameOfs, defText.data() + at, 4);
  field.type = static_cast<char>(defText[at + 4]);
  field.size = defText[at + 5];
  return field;
}

std::string_view DescriptionTables::TextAt(uint32_t offset) const {
  if (offset >= defText.size()) return {};
  const auto* begin = reinterpret_cast<const char*>(defText.data()) + offset;
  const void* nul = std::memchr(begin, 0, defText.size() - offset);
  const size_t length =
      nul ? static_cast<size_t>(static_cast<const char*>(nul) - begin) : defText.size() - offset;
  return {begin, length};
}

}  // namespace descriptions
