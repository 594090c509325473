// The floor of a whole tavrel-dump process: a program that reads every chunk header of a
// file in 64 KiB blocks, keeps nothing, and prints how many it found.
#include <cstdio>
#include <vector>

#include "riff/file_source.h"
#include "riff/fourcc.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto file = riff::FileSource::Open(argv[1]);
  if (!file) return 2;
  std::vector<uint8_t> block(64 * 1024);
  uint64_t blockAt = 0, blockLen = 0, pos = 0, headers = 0;
  const uint64_t end = file->Size();
  while (pos + 8 <= end) {
    if (pos < blockAt || pos + 12 > blockAt + blockLen) {
      blockAt = pos;
      blockLen = file->ReadAt(pos, block.data(), block.size());
    }
    const uint8_t* h = block.data() + (pos - blockAt);
    ++headers;
    pos += riff::IsContainer(riff::ReadLe32(h)) ? 12 : 8 + riff::EvenSize(riff::ReadLe32(h + 4));
  }
  std::printf("%llu\n", static_cast<unsigned long long>(headers));
  return 0;
}
