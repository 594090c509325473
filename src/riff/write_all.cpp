/*
 * Writes a buffer whole in a loop, moving past short writes and retrying calls interrupted by a
 * signal.
 */
#include "riff/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace riff {

int WriteAll(int fd, const void* data, size_t count) {
  const auto* next = static_cast<const char*>(data);
  while (count > 0) {
    const ssize_t n = ::write(fd, next, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A write that takes no bytes would otherwise loop forever.
    if (n == 0) return EIO;
    next += n;
    count -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace riff
