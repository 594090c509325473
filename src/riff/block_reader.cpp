#include "riff/block_reader.h"

#include <algorithm>
#include <cstring>

namespace riff {

size_t BlockReader::Refill(uint64_t offset, void* dst, size_t count) {
  if (count > block_.size()) return source_.ReadAt(offset, dst, count);
  blockStart_ = offset;
  blockLength_ = source_.ReadAt(offset, block_.data(), block_.size());
  const size_t available = blockLength_ - static_cast<size_t>(offset - blockStart_);
  const size_t n = std::min(count, available);
  std::memcpy(dst, block_.data() + (offset - blockStart_), n);
  return n;
}

const uint8_t* BlockReader::RefillSpan(uint64_t offset, size_t count) {
  if (count > block_.size()) return nullptr;
  blockStart_ = offset;
  blockLength_ = source_.ReadAt(offset, block_.data(), block_.size());
  return blockLength_ >= count ? block_.data() : nullptr;
}

}  // namespace riff
