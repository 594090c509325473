/*
 * Allocates at least one byte, throwing std::bad_alloc when the system refuses.
 */
#include "riff/large_alloc.h"

#include <sys/mman.h>

#include <new>

namespace riff {

void* AllocateLarge(size_t bytes) {
  if (bytes == 0) bytes = 1;
  void* p = nullptr;
  if (AdvisedAsHugePages(bytes)) {
    const size_t rounded = AllocatedBytes(bytes);
    // aligned_alloc wants a whole multiple of the alignment, so 3 MiB is taken as 4 MiB.
    p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
    if (p) madvise(p, rounded, MADV_HUGEPAGE);
#endif
  } else {
    p = std::malloc(bytes);
  }
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace riff
