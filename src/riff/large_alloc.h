// Memory for the large arrays of the node store. Arrays of 2 MiB and more are advised
// to the system as huge pages where it offers them, so that filling them costs one page
// fault per 2 MiB instead of one per 4 KiB; smaller ones are ordinary memory.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace riff {

inline constexpr size_t kHugePage = size_t{1} << 21;

// Whether an allocation of `bytes` is advised as huge pages, and how many bytes it then
// takes (a whole number of huge pages).
constexpr bool AdvisedAsHugePages(size_t bytes) {
  return bytes >= kHugePage;
}
constexpr size_t AllocatedBytes(size_t bytes) {
  return AdvisedAsHugePages(bytes) ? (bytes + kHugePage - 1) & ~(kHugePage - 1) : bytes;
}

void* AllocateLarge(size_t bytes);

struct FreeLarge {
  void operator()(void* p) const { std::free(p); }
};

// An uninitialised array of trivial elements.
template <typename T>
using LargeArray = std::unique_ptr<T[], FreeLarge>;

template <typename T>
LargeArray<T> MakeLargeArray(size_t count) {
  return LargeArray<T>(static_cast<T*>(AllocateLarge(count * sizeof(T))));
}

}  // namespace riff
