// Writing a whole buffer to a descriptor, across short writes and interrupted calls.
#pragma once

#include <cstddef>

namespace riff {

// 0 when every byte was written; otherwise the error number of the failed write (EIO
// for a write that took nothing).
int WriteAll(int fd, const void* data, size_t count);

}  // namespace riff
