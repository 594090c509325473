// A shown file, opened read-only. It never writes, truncates or locks the file.
#pragma once

#include <memory>
#include <string>

#include "riff/byte_source.h"

namespace riff {

class FileSource final : public ByteSource {
 public:
  // Opens `path` for reading; null when it cannot be opened or is not a regular file.
  static std::unique_ptr<FileSource> Open(const std::string& path);
  // Takes over an open descriptor; null (and the descriptor closed) when it is not a
  // regular file.
  static std::unique_ptr<FileSource> Adopt(int fd);

  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  size_t ReadAt(uint64_t offset, void* dst, size_t count) override;
  // The file's size now; it may change while the file is shown.
  uint64_t Size() const;
  // The open descriptor, for telling this file apart from others (fstat); never closed
  // through it.
  int descriptor() const { return fd_; }

 private:
  explicit FileSource(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace riff
