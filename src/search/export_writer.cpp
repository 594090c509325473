/*
 * Saves a byte range through a copy beside the target. ExportBytes follows a link, then refuses
 * the shown file and anything that exists but is not a regular file. It then copies the range
 * block by block into a TempFile, checking for a cancel before each block and adding each block's
 * size to control.done. Only when the written size matches is the copy given its mode, flushed and
 * renamed over the target. On every earlier return the TempFile destructor closes and deletes the
 * copy.
 */
#include "search/export_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "riff/write_all.h"

namespace search {
namespace {

FileIdentity FromStat(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

// A link is followed, so that saving over it writes the file it names, as editors do.
std::string Resolved(const std::string& target) {
  struct stat st {};
  // Only a link is resolved. If realpath fails, the path is kept as given.
  if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  char* real = ::realpath(target.c_str(), nullptr);
  if (!real) return target;
  std::string out(real);
  std::free(real);
  return out;
}

// The mode a new file gets: read and write for all, less the process's umask.
mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and put straight back. With mask
  // 022, 0666 becomes 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Removes the unfinished copy when the export does not complete.
class TempFile final {
 public:
  explicit TempFile(const std::string& target) {
    // The copy is named ".<name>.XXXXXX" in the target's folder, so the last step is a rename
    // within one file system. mkostemp fills in the X's and creates the file only if it is new.
    const size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    path_ = dir + "." + base + ".XXXXXX";
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  // Flushes, closes and gives the copy the target's name.
  bool Finish(const std::string& target, mode_t mode) {
    // The mode and an fsync come before the rename, so the target's name only goes to a copy the
    // system reported as stored. Close is tried even when these fail, and fd_ is cleared so the
    // destructor does not close it again.
    const bool flushed = ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    // On any failure kept_ stays false, so the destructor unlinks the copy.
    if (!flushed || !closed || ::rename(path_.c_str(), target.c_str()) != 0) return false;
    kept_ = true;
    return true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

}  // namespace

FileIdentity IdentityOfPath(const std::string& path) {
  struct stat st {};
  // A failed stat gives an identity with known false, which ExportBytes never treats as the shown
  // file.
  if (::stat(path.c_str(), &st) != 0) return {};
  return FromStat(st);
}

FileIdentity IdentityOfDescriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  return FromStat(st);
}

std::string_view ExportOutcomeText(ExportOutcome outcome) {
  switch (outcome) {
    case ExportOutcome::kWritten:
    case ExportOutcome::kCancelled:
      return {};
    case ExportOutcome::kShownFile:
      return "The file that is shown cannot be written to. Choose another file.";
    case ExportOutcome::kCannotCreate:
      return "The file could not be created.";
    case ExportOutcome::kShortRead:
      return "The shown file ended before the bytes to save did. Nothing was saved.";
    case ExportOutcome::kWriteFailed:
      return "The file could not be written. Nothing was saved.";
  }
  return {};
}

ExportOutcome ExportBytes(riff::ByteSource& source, uint64_t from, uint64_t length,
                          const std::string& targetPath, const FileIdentity& shown,
                          Control& control, size_t blockSize, int* reason) {
  int ignored = 0;
  // `why` refers to either the caller's reason or a local, so each step can set it without
  // checking for null.
  int& why = reason ? *reason : ignored;
  why = 0;
  const std::string target = Resolved(targetPath);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists) {
    const FileIdentity id = FromStat(existing);
    // Device and inode find the shown file under any name: a hard link, or a link resolved above.
    if (shown.known && id.device == shown.device && id.inode == shown.inode)
      return ExportOutcome::kShownFile;
    if (!S_ISREG(existing.st_mode)) {
      // Only a folder gets an error number; any other file that is not regular reports
      // kCannotCreate with 0.
      why = S_ISDIR(existing.st_mode) ? EISDIR : 0;
      return ExportOutcome::kCannotCreate;
    }
  }
  // A file that is replaced keeps its permission bits; a new file gets the default less the umask.
  const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();

  TempFile temp(target);
  if (temp.fd() < 0) {
    why = errno;
    return ExportOutcome::kCannotCreate;
  }
  // A block size of 0 is raised to 1 so that the loop always moves on.
  std::vector<uint8_t> block(std::max<size_t>(blockSize, 1));
  for (uint64_t done = 0; done < length;) {
    if (control.Cancelled()) return ExportOutcome::kCancelled;
    // Each read is a block or what remains: 2.5 MiB in 1 MiB blocks is read as 1, 1 and 0.5 MiB.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), length - done));
    const size_t got = source.ReadAt(from + done, block.data(), want);
    // Any short read stops the export, and the partial copy is deleted with the TempFile.
    if (got != want) return ExportOutcome::kShortRead;
    if ((why = riff::WriteAll(temp.fd(), block.data(), got)) != 0)
      return ExportOutcome::kWriteFailed;
    done += got;
    control.Add(got);
  }
  if (control.Cancelled()) return ExportOutcome::kCancelled;
  // What the file system holds is what is reported as saved, or nothing is.
  struct stat written {};
  if (::fstat(temp.fd(), &written) != 0) {
    why = errno;
    return ExportOutcome::kWriteFailed;
  }
  // The size the file system reports must equal the range, or nothing takes the target's name.
  if (static_cast<uint64_t>(written.st_size) != length) return ExportOutcome::kWriteFailed;
  if (!temp.Finish(target, mode)) {
    why = errno;
    return ExportOutcome::kWriteFailed;
  }
  return ExportOutcome::kWritten;
}

}  // namespace search
