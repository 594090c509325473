// One run of tavrel-dump over its files: each opened as the window opens it, dumped in
// the chosen format, its failure reported, and the run's exit status.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dump/dump_writer.h"
#include "dump/out_buffer.h"

namespace dump {

enum ExitStatus : int {
  kExitOk = 0,          // every file walked whole
  kExitDamaged = 1,     // some file ended in an "Error" node
  kExitRefused = 2,     // some file could not be shown, or the command line was wrong
  kExitWriteError = 3,  // the output could not be written (but to a closed pipe)
};

// Receives one line for standard error, without its newline.
using ErrorLine = std::function<void(std::string_view)>;

// Dumps `files` in order into `out`, flushing it after each file. Descriptions are looked
// up beside each file (standard input's in the current directory), then in `userDir` (skipped
// when empty), then in `appDir`. Stops early
// when the output fails. Returns the highest exit status of the files.
int DumpFiles(const std::vector<std::string>& files, const DumpOptions& options,
              const std::string& appDir, const std::string& userDir, OutBuffer& out,
              const ErrorLine& error);

// Writes to `out` the data of the chunk whose header is at `offset` of `path` (the bytes
// the window's dump shows: the size field's count after the eight-byte header), streamed.
// 0 when all were written; 1 when the file ends before them (what it holds is written);
// 2 when the file is refused, no chunk's header is at `offset` or the output fails.
int DumpChunkData(const std::string& path, uint64_t offset, const std::string& appDir,
                  const std::string& userDir, OutBuffer& out, const ErrorLine& error);

// The version of the JSON shapes, written as "schema" in every record and node line.
inline constexpr int kJsonSchema = 2;

inline constexpr std::string_view kFileTooShort = "File too short";
inline constexpr std::string_view kDamaged = "The chunk structure is damaged";

}  // namespace dump
