#include "app/large_stack.h"

#include <pthread.h>

#include <algorithm>

#include "riff/narrow.h"

namespace {

// Measured: 320 bytes per level in the tree view's recursive layout; counted with room.
constexpr size_t kStackPerLevel = 512;
// The event loop, painting and boxes around the layout's recursion.
constexpr size_t kStackReserve = size_t{2} << 20;

}  // namespace

size_t CurrentStackBytes() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  size_t size = 0;
  if (pthread_attr_getstacksize(&attr, &size) != 0) size = 0;
  pthread_attr_destroy(&attr);
  return size;
}

uint32_t ExpandDepthLimit(size_t stackBytes) {
  if (stackBytes <= kStackReserve) return 1;
  return riff::ClampTo<uint32_t>((stackBytes - kStackReserve) / kStackPerLevel);
}
