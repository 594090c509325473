// A stack of small trivial records that grows by whole blocks and never moves what it
// holds: a file nested a million lists deep keeps a million open lists, and a vector
// would copy them all again at every doubling, in fresh pages each time.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "riff/large_alloc.h"

namespace riff {

template <typename T>
class BlockStack final {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  // Most walks open a few lists: the first block is small, ordinary memory. The others
  // hold 2 MiB of records each, one huge page, where the records are that small.
  static constexpr size_t kFirst = 512;
  static constexpr size_t kPerBlock = kHugePage / sizeof(T) > 0 ? kHugePage / sizeof(T) : 1;

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }
  T& operator[](size_t i) { return *At(i); }
  const T& operator[](size_t i) const { return *At(i); }

  // Throws std::bad_alloc, with the stack unchanged, when memory runs out.
  void push_back(const T& record) {
    if (size_ == Capacity()) {
      blocks_.reserve(blocks_.size() + 1);
      blocks_.push_back(MakeLargeArray<T>(blocks_.empty() ? kFirst : kPerBlock));
    }
    *At(size_) = record;
    ++size_;
  }
  // Blocks are kept for the next push: a walk goes in and out of lists all the time.
  void pop_back() { --size_; }

 private:
  size_t Capacity() const {
    return blocks_.empty() ? 0 : kFirst + (blocks_.size() - 1) * kPerBlock;
  }
  T* At(size_t i) const {
    if (i < kFirst) return &blocks_[0][i];
    i -= kFirst;
    return &blocks_[1 + i / kPerBlock][i % kPerBlock];
  }

  std::vector<LargeArray<T>> blocks_;
  size_t size_ = 0;
};

}  // namespace riff
