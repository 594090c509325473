#include "riff/file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace riff {

std::unique_ptr<FileSource> FileSource::Open(const std::string& path) {
  // O_NONBLOCK keeps a FIFO from hanging the open; only regular files are shown.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  return Adopt(fd);
}

std::unique_ptr<FileSource> FileSource::Adopt(int fd) {
  if (fd < 0) return nullptr;
  struct stat st {};
  // errno tells the caller why a file is refused: the system's reason, EISDIR for a
  // folder, 0 for another kind of file.
  int why = 0;
  if (::fstat(fd, &st) != 0) {
    why = errno;
  } else if (S_ISREG(st.st_mode)) {
    return std::unique_ptr<FileSource>(new FileSource(fd));
  } else if (S_ISDIR(st.st_mode)) {
    why = EISDIR;
  }
  ::close(fd);
  errno = why;
  return nullptr;
}

FileSource::~FileSource() {
  ::close(fd_);
}

uint64_t FileSource::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

size_t FileSource::ReadAt(uint64_t offset, void* dst, size_t count) {
  if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(dst);
  while (done < count) {
    const uint64_t at = offset + done;
    if (at > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) break;
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace riff
