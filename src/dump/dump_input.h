// A FILE argument of tavrel-dump opened for the walk: a regular file read in place; a
// stream (standard input, a pipe, a FIFO, a terminal, /dev/stdin) copied into an unnamed
// temporary file once its first bytes show a RIFF header.
#pragma once

#include <memory>
#include <string>

#include "riff/file_source.h"

namespace dump {

struct DumpInput {
  // Null when the argument could not be opened or read. A stream whose first bytes are
  // no RIFF header holds just those bytes, so that the header check refuses it.
  std::unique_ptr<riff::FileSource> file;
  int error = 0;  // the system's error number when `file` is null
  // The temporary folder, when the copy of a stream could not be made there: the fault
  // is the folder's, not the input's.
  std::string tempDir;
};

// `path` "-" is standard input.
DumpInput OpenDumpInput(const std::string& path);

}  // namespace dump
