#include "dump/dump_input.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "riff/byte_source.h"
#include "riff/header_check.h"
#include "riff/write_all.h"

namespace dump {
namespace {

// Bytes a stream must show before it is copied: the RIFF header and its list type.
constexpr size_t kHeadBytes = 12;
constexpr size_t kCopyBlock = static_cast<size_t>(1) << 20;

// The folder temporary copies go to: $TMPDIR, or /tmp.
std::string TemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

// An unnamed file in the temporary folder, gone when its descriptor is closed; -1 with
// errno set when none can be made.
int TemporaryFile() {
  const std::string folder = TemporaryFolder();
  const char* dir = folder.c_str();
  int fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string pattern = std::string(dir) + "/tavrel-dump-XXXXXX";
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

// Reads up to `count` bytes, fewer only at the stream's end; -1 with errno on failure.
ssize_t ReadFull(int fd, char* data, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, data + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

DumpInput Failed(int error) {
  DumpInput input;
  input.error = error ? error : EIO;
  return input;
}

// Copies the stream `in` (which it closes) into a temporary file, header first: a stream
// that does not start as a RIFF file is not read further.
DumpInput CopyStream(int in) {
  std::vector<char> buffer(kCopyBlock);
  const ssize_t head = ReadFull(in, buffer.data(), kHeadBytes);
  if (head < 0) {
    const int error = errno;
    ::close(in);
    return Failed(error);
  }
  riff::MemorySource headBytes(std::vector<uint8_t>(buffer.begin(), buffer.begin() + head));
  const bool riff = riff::CheckHeader(headBytes).kind == riff::HeaderKind::kRiff;

  const int out = TemporaryFile();
  if (out < 0) {
    const int error = errno;
    ::close(in);
    DumpInput failed = Failed(error);
    failed.tempDir = TemporaryFolder();
    return failed;
  }
  int error = riff::WriteAll(out, buffer.data(), static_cast<size_t>(head));
  while (riff && error == 0 && static_cast<size_t>(head) == kHeadBytes) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    error = riff::WriteAll(out, buffer.data(), static_cast<size_t>(n));
  }
  ::close(in);
  if (error != 0) {
    ::close(out);
    return Failed(error);
  }
  DumpInput input;
  input.file = riff::FileSource::Adopt(out);
  if (!input.file) input.error = EIO;
  return input;
}

}  // namespace

DumpInput OpenDumpInput(const std::string& path) {
  int fd;
  if (path == "-") {
    fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  } else {
    // A FIFO is opened as any reader opens one, waiting for a writer; anything else
    // without waiting (O_NONBLOCK), so that no device can hold the open up.
    struct stat named {};
    const bool fifo = ::stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (fifo ? 0 : O_NONBLOCK));
  }
  if (fd < 0) return Failed(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return Failed(error);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Failed(EISDIR);
  }
  // A regular file is walked where it lies, also as standard input when redirected in
  // from its start.
  if (S_ISREG(st.st_mode) && (path != "-" || ::lseek(fd, 0, SEEK_CUR) == 0)) {
    DumpInput input;
    input.file = riff::FileSource::Adopt(fd);
    if (!input.file) input.error = EIO;
    return input;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return CopyStream(fd);
}

}  // namespace dump
