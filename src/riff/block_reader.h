// Serves the walk's small header reads from one larger read per block, so that a file
// of many small chunks costs one system call per block rather than one per header.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "riff/byte_source.h"

namespace riff {

class BlockReader final {
 public:
  explicit BlockReader(ByteSource& source, size_t blockSize = 64 * 1024)
      : source_(source), block_(blockSize) {}

  // The `count` bytes at `offset` (at most the block size) where the block holds them,
  // valid until the next read; null when the file holds fewer.
  const uint8_t* Span(uint64_t offset, size_t count) {
    if (offset >= blockStart_ && offset - blockStart_ <= blockLength_ &&
        blockLength_ - (offset - blockStart_) >= count)
      return block_.data() + (offset - blockStart_);
    return RefillSpan(offset, count);
  }

  // The block Span last served from: a reader of many headers in a row keeps these in
  // its own variables, where no store through a char pointer makes them be read again.
  const uint8_t* blockData() const { return block_.data(); }
  uint64_t blockStart() const { return blockStart_; }
  size_t blockLength() const { return blockLength_; }

  // Reads up to `count` bytes at `offset`; returns how many the file held there.
  size_t ReadAt(uint64_t offset, void* dst, size_t count) {
    if (offset >= blockStart_ && offset - blockStart_ <= blockLength_ &&
        blockLength_ - (offset - blockStart_) >= count) {
      std::memcpy(dst, block_.data() + (offset - blockStart_), count);
      return count;
    }
    return Refill(offset, dst, count);
  }

 private:
  size_t Refill(uint64_t offset, void* dst, size_t count);
  const uint8_t* RefillSpan(uint64_t offset, size_t count);

  ByteSource& source_;
  std::vector<uint8_t> block_;
  uint64_t blockStart_ = 0;
  size_t blockLength_ = 0;
};

// A source read through blocks, for readers that visit it mostly in file order.
class BufferedSource final : public ByteSource {
 public:
  explicit BufferedSource(ByteSource& source) : reader_(source) {}
  size_t ReadAt(uint64_t offset, void* dst, size_t count) override {
    return reader_.ReadAt(offset, dst, count);
  }

 private:
  BlockReader reader_;
};

}  // namespace riff
