// What a selected chunk shows: the four value labels, the choice between list summary,
// field list and dump, and the list's or chunk's title.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "descriptions/description_tables.h"
#include "riff/byte_source.h"

namespace inspector {

enum class ViewKind { kListSummary, kFieldList, kHexDump };

struct NodeInfo {
  uint64_t offset = 0;                   // the node's header offset
  std::optional<uint64_t> parentOffset;  // none at the root level
  uint32_t childCount = 0;
};

struct ChunkSummary {
  uint64_t chunkPos = 0;   // the header's offset
  uint32_t chunkSize = 0;  // the size field as stored
  uint32_t id = 0;
  std::string fileOffset, listOffset, size, subchunks;  // the value labels
  ViewKind view = ViewKind::kHexDump;
  std::string title;  // first column's header of the list (display text)
  const descriptions::ChunkDef* description = nullptr;  // for kFieldList
};

inline constexpr const char* kNotApplicable = "n/a";
inline constexpr const char* kUnknownList = "unknown";

// Reads the node's header (and list type) from `source` and decides what it shows.
// Bytes that can no longer be read count as zero.
ChunkSummary Summarize(riff::ByteSource& source, const NodeInfo& node,
                       const descriptions::DescriptionTables& tables, bool hexView);

}  // namespace inspector
