// The bytes of a shown file, read at absolute offsets. The walk, the inspector and the
// dump all read through this; tests use the in-memory variant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace riff {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `count` bytes at `offset` into `dst`; returns how many were read.
  // Fewer than asked (0 included) means the end of the file or a failed read.
  virtual size_t ReadAt(uint64_t offset, void* dst, size_t count) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  size_t ReadAt(uint64_t offset, void* dst, size_t count) override {
    // Nothing to copy is no copy: memcpy may not be handed a null destination.
    if (offset >= bytes_.size() || count == 0) return 0;
    const size_t n = std::min<uint64_t>(count, bytes_.size() - offset);
    std::memcpy(dst, bytes_.data() + offset, n);
    return n;
  }

  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace riff
