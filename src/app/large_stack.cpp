#include "app/large_stack.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>

namespace {

// Measured: 320 bytes per level in the tree view's recursive layout; counted with room.
constexpr size_t kStackPerLevel = 512;
// The event loop, painting and boxes around the layout's recursion.
constexpr size_t kStackReserve = size_t(2) << 20;
constexpr size_t kSmallestStack = size_t(8) << 20;

struct Job {
  const std::function<int()>* body;
  int result = 0;
};

void* RunJob(void* arg) {
  auto* job = static_cast<Job*>(arg);
  job->result = (*job->body)();
  return nullptr;
}

// The stack may take at most a quarter of a limited address space: the window, the
// tree and the layout's bookkeeping need the rest.
size_t FitAddressSpace(size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  return std::min<size_t>(wanted, size_t(limit.rlim_cur / 4));
}

}  // namespace

int RunOnLargeStack(const std::function<int()>& body, size_t wanted) {
  Job job{&body};
  for (size_t size = FitAddressSpace(wanted); size >= kSmallestStack; size /= 2) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) break;
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attr, size) == 0 &&
                         pthread_create(&thread, &attr, RunJob, &job) == 0;
    pthread_attr_destroy(&attr);
    if (started) {
      pthread_join(thread, nullptr);
      return job.result;
    }
  }
  return body();
}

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
  return uint32_t(std::min<size_t>((stackBytes - kStackReserve) / kStackPerLevel, UINT32_MAX));
}
