// Saving a range of the shown file's bytes to a file of the user's choosing. The bytes
// go to a new file beside the target, which takes the target's name only once complete,
// so that a cancel or a failure leaves no partial file behind. The shown file itself is
// never a target, by whatever name or link it is reached.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "riff/byte_source.h"
#include "search/search_control.h"

namespace search {

// A file as the file system knows it: the same device and inode are the same file.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool known = false;
};

FileIdentity IdentityOfPath(const std::string& path);
FileIdentity IdentityOfDescriptor(int fd);

enum class ExportOutcome {
  kWritten,
  kCancelled,
  kShownFile,     // the target is the file that is shown
  kCannotCreate,  // the target's folder does not take a new file
  kShortRead,     // the shown file ended (or failed to read) before the range did
  kWriteFailed,   // the disk is full, or the write or the rename failed
};

// The message a user sees for an outcome; empty for kWritten and kCancelled.
std::string_view ExportOutcomeText(ExportOutcome outcome);

inline constexpr size_t kExportBlock = size_t{1} << 20;

// Writes `length` bytes from `from` of `source` to `target`. control.done counts the
// bytes written; control.cancel stops the export between blocks. Where the system refused
// something, `reason` (if given) gets its error number, else 0.
ExportOutcome ExportBytes(riff::ByteSource& source, uint64_t from, uint64_t length,
                          const std::string& target, const FileIdentity& shown, Control& control,
                          size_t blockSize = kExportBlock, int* reason = nullptr);

}  // namespace search
