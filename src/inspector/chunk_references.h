// The values of earlier chunks that layouts choose by ("switch strh: Type"). A chunk that
// is referred to is decoded once, not once for every switch that names one of its fields
// nor once for every later chunk that refers to it, so the work of showing a chunk stays
// in proportion to its own rows and to the chunks it refers to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "descriptions/description_tables.h"
#include "inspector/ext_rows.h"
#include "inspector/field_rows.h"

namespace inspector {

class ChunkReferences final {
 public:
  // Reads from `source` by the descriptions of `tables`; both must outlive it.
  ChunkReferences(riff::ByteSource& source, const descriptions::DescriptionTables& tables)
      : source_(source), tables_(tables) {}
  ChunkReferences(const ChunkReferences&) = delete;
  ChunkReferences& operator=(const ChunkReferences&) = delete;

  // The value of field `name` of the chunk `id` whose data lies at `place`; none when it
  // has no description or no such field before a repeated group.
  std::optional<SelectorValue> Value(const ChunkPlace& place, uint32_t id, const std::string& name);

  // How many chunks have been decoded so far.
  uint64_t decoded() const { return decoded_; }

 private:
  struct Decoded {
    uint64_t dataOffset = UINT64_MAX;
    uint32_t size = 0;
    uint32_t id = 0;
    std::unordered_map<std::string, SelectorValue> values;
  };
  // A chunk is mostly referred to by the chunks right after it: a few are kept.
  static constexpr size_t kKept = 8;

  riff::ByteSource& source_;
  const descriptions::DescriptionTables& tables_;
  std::array<Decoded, kKept> kept_;
  size_t next_ = 0;
  uint64_t decoded_ = 0;
};

}  // namespace inspector
