/*
 * Gives standard input as a file source to walk. A regular file whose offset is still at its start
 * is used through a close-on-exec duplicate of its descriptor. Anything else is read to its end in
 * 1 MiB pieces into an unnamed temporary file, and that file's descriptor is adopted instead.
 */
#include "dump/standard_input.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace dump {
namespace {

// An unnamed file in $TMPDIR (or /tmp), gone when its descriptor is closed.
int TemporaryFile() {
  const char* dir = std::getenv("TMPDIR");
  if (!dir || !*dir) dir = "/tmp";
  // Where O_TMPFILE is refused, a named file from mkostemp is unlinked at once, so in both cases
  // no name is left behind.
  int fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string pattern = std::string(dir) + "/tavrel-dump-XXXXXX";
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

bool WriteAll(int fd, const uint8_t* data, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin without progress.
    if (n <= 0) return false;
    data += n;
    count -= size_t(n);
  }
  return true;
}

}  // namespace

std::unique_ptr<riff::FileSource> OpenStandardInput() {
  struct stat st {};
  // A file redirected in from its start is walked where it lies.
  if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) &&
      ::lseek(STDIN_FILENO, 0, SEEK_CUR) == 0)
    return riff::FileSource::Adopt(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));

  const int fd = TemporaryFile();
  if (fd < 0) return nullptr;
  std::vector<uint8_t> buffer(size_t(1) << 20);
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) break;
    if (n < 0 || !WriteAll(fd, buffer.data(), size_t(n))) {
      ::close(fd);
      return nullptr;
    }
  }
  return riff::FileSource::Adopt(fd);
}

}  // namespace dump
