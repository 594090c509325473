#include "app/large_stack.h"

#include <sys/resource.h>
#include <unistd.h>

void EnsureLargeStack(char** argv, unsigned long long bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= bytes) return;
  rlim_t wanted = bytes;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) wanted = limit.rlim_max;
  if (wanted <= limit.rlim_cur) return;
  limit.rlim_cur = wanted;
  if (setrlimit(RLIMIT_STACK, &limit) != 0) return;
  // The main thread's stack is sized when the program starts: start again. The raised
  // limit makes the check above return at once the second time.
  execv("/proc/self/exe", argv);
}
