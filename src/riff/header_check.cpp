/*
 * Sorts a file by its first eight bytes, keeping the stored size as read.
 */
#include "riff/header_check.h"

#include "riff/fourcc.h"

namespace riff {

FileHeader CheckHeader(ByteSource& source) {
  uint8_t bytes[kHeaderSize];
  if (source.ReadAt(0, bytes, sizeof bytes) < sizeof bytes) return {HeaderKind::kTooShort, 0};
  const uint32_t id = ReadLe32(bytes);
  const uint32_t size = ReadLe32(bytes + 4);
  // RF64 and BW64 pass as RIFF; the walk reads their ds64 sizes.
  if (id == kRiff || IsWideRiff(id)) return {HeaderKind::kRiff, size};
  if (id == kRifx) return {HeaderKind::kBigEndian, size};
  return {HeaderKind::kNotRiff, size};
}

}  // namespace riff
