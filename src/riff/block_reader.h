// Serves the walk's small header reads from one larger read per block, so that a file
// of many small chunks costs one system call per block rather than one per header.
#pragma once

#include <cstdint>
#include <vector>

#include "riff/byte_source.h"

namespace riff {

class BlockReader final {
 public:
  explicit BlockReader(ByteSource& source, size_t blockSize = 64 * 1024)
      : source_(source), block_(blockSize) {}

  // Reads up to `count` bytes at `offset`; returns how many the file held there.
  size_t ReadAt(uint64_t offset, void* dst, size_t count);

 private:
  ByteSource& source_;
  std::vector<uint8_t> block_;
  uint64_t blockStart_ = 0;
  size_t blockLength_ = 0;
};

}  // namespace riff
