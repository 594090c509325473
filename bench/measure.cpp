/*
 * Counts chunk headers by hopping through block reads, and reads memory figures from
 * /proc/self/status.
 */
#include "measure.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "riff/file_source.h"
#include "riff/fourcc.h"

namespace bench {

std::optional<uint64_t> CountHeaders(const std::string& path) {
  auto file = riff::FileSource::Open(path);
  if (!file) return std::nullopt;
  std::vector<uint8_t> block(64 * 1024);
  uint64_t blockAt = 0, blockLen = 0, pos = 0, headers = 0;
  const uint64_t end = file->Size();
  while (pos + 8 <= end) {
    // Reloads at pos when fewer than 12 buffered bytes remain there, keeping the 8-byte header
    // inside the block.
    if (pos < blockAt || pos + 12 > blockAt + blockLen) {
      blockAt = pos;
      blockLen = file->ReadAt(pos, block.data(), block.size());
    }
    const uint8_t* h = block.data() + (pos - blockAt);
    ++headers;
    // Containers are entered past their 12-byte header; other chunks are skipped whole with their
    // pad byte.
    pos += riff::IsContainer(riff::ReadLe32(h)) ? 12 : 8 + riff::EvenSize(riff::ReadLe32(h + 4));
  }
  return headers;
}

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

}  // namespace bench
