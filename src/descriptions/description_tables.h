// The description tables: one ListDef per list type met in the open file, the chunk
// descriptions read from their .rld files, and the buffer that holds those files' texts
// and field records. Every reference into the buffer is an offset, since it moves
// when it grows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "descriptions/ext_layout.h"

namespace descriptions {

inline constexpr uint32_t kMaxDefs = 256;
inline constexpr int32_t kNoName = -1;
inline constexpr uint32_t kFieldRecordSize = 8;

struct ListDef {
  uint32_t listType = 0;  // lowered
  int32_t nameOfs = kNoName;
};

struct ChunkDef {
  uint32_t id = 0;  // compared byte for byte with a chunk's id
  uint32_t nameOfs = 0;
  uint32_t fieldsOfs = 0;
  uint32_t fieldCount = 0;
};

// One field as its 8-byte record in the buffer says: name offset, type letter, number.
struct FieldDef {
  uint32_t nameOfs = 0;
  char type = 0;
  uint8_t size = 0;
};

class DescriptionTables final {
 public:
  // Empties the tables and frees the buffer, as opening a file does.
  void Clear();

  // The list's name: nullopt when the type has no entry or its file was not found.
  std::optional<std::string_view> ListName(uint32_t loweredListType) const;
  bool HasListDef(uint32_t loweredListType) const;
  // The first description of a chunk id, whichever file it came from, wherever it
  // applies; null when none.
  const ChunkDef* FindChunkDef(uint32_t id) const;
  FieldDef Field(const ChunkDef& chunk, uint32_t index) const;
  // The NUL-terminated text at an offset of the buffer.
  std::string_view TextAt(uint32_t offset) const;

  std::array<ListDef, kMaxDefs> listDefs{};
  uint32_t numListDefs = 0;
  std::array<ChunkDef, kMaxDefs> chunkDefs{};
  uint32_t numChunkDefs = 0;
  std::vector<uint8_t> defText;  // its size is defTextSize
  // The layouts of chunks described by extended files, by chunkDefs index; null for a
  // chunk of a classic file.
  std::array<std::shared_ptr<const ChunkLayout>, kMaxDefs> layouts{};

  // Extended files only: the lowered list type a chunk line applies in (0: any), and
  // which bytes of its id are '#', each matching any decimal digit.
  std::array<uint32_t, kMaxDefs> scopes{};
  std::array<uint8_t, kMaxDefs> wildcards{};
  // Extended files only: 1 + the byte of a chunk's data where the subchunks it holds
  // begin ("subchunks N"); 0: its data holds none.
  std::array<uint32_t, kMaxDefs> holds{};
  bool anyHolds = false;
  // Where subchunks begin in the data of a chunk that lies in a list of the lowered type
  // `parentListType`, when the description that applies there says it holds some.
  std::optional<uint32_t> SubchunksAt(uint32_t id, std::optional<uint32_t> parentListType) const;

  const ChunkLayout* Layout(const ChunkDef& chunk) const;
  // The first description of a chunk id that applies inside a list of the lowered type
  // `parentListType` (none at the top level).
  const ChunkDef* FindChunkDef(uint32_t id, std::optional<uint32_t> parentListType) const;

  // What the parsed extended lines are counted as (description_limits.h), beside the
  // buffer's bytes.
  uint64_t parsedCost = 0;
  uint64_t Cost() const { return defText.size() + parsedCost; }
  // Why a description was cut or not read, one message each, in the order met.
  std::vector<std::string> problems;

  uint32_t defTextSize() const { return static_cast<uint32_t>(defText.size()); }

 private:
  bool IdMatches(uint32_t index, uint32_t id) const;
};

}  // namespace descriptions
