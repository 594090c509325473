// What a selected chunk shows: the four value labels, the choice between list summary,
// field list and dump, and the list's or chunk's title.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "descriptions/description_tables.h"
#include "riff/byte_source.h"

namespace inspector {

enum class ViewKind { kListSummary, kFieldList, kHexDump };

struct NodeInfo {
  uint64_t offset = 0;                   // the node's header offset
  std::optional<uint64_t> parentOffset;  // none at the root level
  uint32_t childCount = 0;
  bool holds = false;        // a chunk whose data holds subchunks, shown as its children
  bool parentHolds = false;  // the parent is such a chunk: list offsets count from its data
};

// What the walk learnt of a node beyond its header: the 64-bit size that stands for its
// size field, how many data bytes the file holds when fewer than the size, and whether
// the node is bytes that form no chunk (shown as a dump from its offset).
struct NodeExtent {
  std::optional<uint64_t> dataSize;
  std::optional<uint64_t> inFile;
  bool trailing = false;
  bool trailer = false;  // trailing bytes that are an ID3v1 tag, shown as its fields
};

// A chunk's header, as read back from the file or as the walk stored it.
struct HeaderFields {
  uint32_t id = 0;
  uint32_t size = 0;                 // as stored
  std::optional<uint32_t> listType;  // as stored; none when it could not be read
  bool list = false;                 // "RIFF", "LIST", or the top of an RF64/BW64 file
};

// The numbers behind the value labels; none where a label reads "n/a".
struct LabelValues {
  uint64_t fileOffset = 0;
  std::optional<int64_t> listOffset;
  int64_t size = 0;  // a list's size field less its list type
  std::optional<uint32_t> subchunks;
  std::optional<uint64_t> inFile;  // of the size, the bytes the file holds when fewer
};

// What a node shows, before any text is made.
struct ChunkFacts {
  uint64_t chunkPos = 0;   // the header's offset
  uint32_t chunkSize = 0;  // the size field as stored
  uint32_t id = 0;
  uint64_t dataOffset = 0;  // where the data begins
  uint64_t dataSize = 0;    // the stored size, or the 64-bit size that stands for it
  LabelValues labels;
  ViewKind view = ViewKind::kHexDump;
  // The name in the tables that heads the list: the list type's or the chunk's. None
  // for a list whose type has no named description ("unknown") and for the dump.
  std::optional<std::string_view> titleBytes;
  const descriptions::ChunkDef* description = nullptr;  // for kFieldList
  bool trailer = false;  // kFieldList of an ID3v1 tag, which no description reads
};

struct ChunkSummary {
  uint64_t chunkPos = 0;   // the header's offset
  uint32_t chunkSize = 0;  // the size field as stored
  uint32_t id = 0;
  uint64_t dataOffset = 0;
  uint64_t dataSize = 0;
  LabelValues values;
  std::string fileOffset, listOffset, size, subchunks;  // the value labels
  ViewKind view = ViewKind::kHexDump;
  std::string title;  // first column's header of the list (display text)
  const descriptions::ChunkDef* description = nullptr;  // for kFieldList
  bool trailer = false;                                 // an ID3v1 tag's fields
};

inline constexpr const char* kNotApplicable = "n/a";
inline constexpr const char* kUnknownList = "unknown";

// What a node shows that follows from its header and the tables alone: the same for every
// chunk of one id in lists of one type, so that a caller showing many may keep it.
struct ChunkKind {
  ViewKind view = ViewKind::kHexDump;
  std::optional<std::string_view> titleBytes;
  const descriptions::ChunkDef* description = nullptr;
  bool trailer = false;
};

// `trailer`: trailing bytes that are an ID3v1 tag, a field list unless Hex View is on.
ChunkKind Classify(const HeaderFields& header, const descriptions::DescriptionTables& tables,
                   bool hexView, bool trailing, std::optional<uint32_t> parentListType,
                   bool trailer = false);

// The facts of a node of a kind that Classify gave for its header.
ChunkFacts Examine(const HeaderFields& header, const NodeInfo& node, const ChunkKind& kind,
                   const NodeExtent& extent);

// Decides what a node with this header shows; reads nothing. `parentListType` is the
// lowered type of the list the chunk stands in, for descriptions that apply only there.
ChunkFacts Examine(const HeaderFields& header, const NodeInfo& node,
                   const descriptions::DescriptionTables& tables, bool hexView,
                   const NodeExtent& extent = {},
                   std::optional<uint32_t> parentListType = std::nullopt);

// The header of the list that shows the chunk (display text); empty for the dump.
std::string TitleText(const ChunkFacts& facts);

// A label's text: signed decimal, or "n/a" for none.
std::string LabelText(std::optional<int64_t> value);

// The size label: "137090", or "137090 (19956 in the file)" for a chunk cut short.
std::string SizeText(const LabelValues& values);

// Reads the node's header (and list type) from `source` and decides what it shows.
// Bytes that can no longer be read count as zero.
ChunkSummary Summarize(riff::ByteSource& source, const NodeInfo& node,
                       const descriptions::DescriptionTables& tables, bool hexView,
                       const NodeExtent& extent = {},
                       std::optional<uint32_t> parentListType = std::nullopt);

// The node's header as it stands in `source`: the window reads it afresh at every
// selection. Bytes that can no longer be read count as zero; a list type that cannot be
// read in full is none.
HeaderFields ReadHeader(riff::ByteSource& source, uint64_t offset);

}  // namespace inspector
