/*
 * Builds RIFF inputs in memory as little-endian headers and writes them, or writes only the
 * headers and lets truncate or positioned writes leave the large payloads as file holes. Each size
 * field is computed up front from the parts after it, so each container's length covers its
 * children. The counting writers return how many chunks a walk should find.
 */
#include "generate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

// Appends v low byte first: 0x12345678 becomes 78 56 34 12.
void Le32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Copies exactly four characters, the chunk id, with no terminator.
void Id(std::vector<uint8_t>& out, const char* id) {
  out.insert(out.end(), id, id + 4);
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

uint64_t WriteZeros(const std::string& path, uint64_t zeroBytes) {
  std::vector<uint8_t> header;
  Id(header, "RIFF");
  // The RIFF size counts the form type and the zeros, clamped to the 32-bit field.
  Le32(header, uint32_t(std::min<uint64_t>(4 + zeroBytes, UINT32_MAX)));
  Id(header, "ZERO");
  Save(path, header);
  // Growing the 12-byte file leaves zeroBytes of unwritten zeros; each 8 of them read as a header
  // with a NUL id and size 0, so 80 zeros give 10 chunks, 11 with the RIFF.
  if (truncate(path.c_str(), off_t(header.size() + zeroBytes)) != 0)
    throw std::runtime_error("cannot grow " + path);
  return 1 + zeroBytes / 8;
}

uint64_t WriteAviLike(const std::string& path, uint32_t frames) {
  constexpr uint32_t kPerRec = 1000;
  constexpr uint32_t kFrameData = 8;
  // Rounds up: 2500 frames make three 'rec ' lists, the last holding 500.
  const uint32_t recs = (frames + kPerRec - 1) / kPerRec;
  std::vector<uint8_t> out;
  out.reserve(size_t(frames) * (8 + kFrameData) + size_t(recs) * 12 + 200);
  // The hdrl list holds its form type, the avih header and 56 zero bytes.
  const uint32_t hdrl = 4 + 8 + 56;
  // Counts the form type, each rec list's 12-byte header, and each frame's 8-byte header with 8
  // data bytes.
  const uint32_t movi = 4 + recs * 12 + frames * (8 + kFrameData);
  Id(out, "RIFF"), Le32(out, 4 + (8 + hdrl) + (8 + movi)), Id(out, "AVI ");
  Id(out, "LIST"), Le32(out, hdrl), Id(out, "hdrl"), Id(out, "avih"), Le32(out, 56);
  out.resize(out.size() + 56);
  Id(out, "LIST"), Le32(out, movi), Id(out, "movi");
  uint32_t left = frames;
  for (uint32_t r = 0; r < recs; ++r) {
    const uint32_t n = std::min(left, kPerRec);
    left -= n;
    Id(out, "LIST"), Le32(out, 4 + n * (8 + kFrameData)), Id(out, "rec ");
    for (uint32_t f = 0; f < n; ++f) {
      Id(out, "00dc"), Le32(out, kFrameData);
      for (uint32_t b = 0; b < kFrameData; ++b) out.push_back(uint8_t(f + b));
    }
  }
  Save(path, out);
  return 4ull + frames + recs;  // RIFF, hdrl, avih, movi, the recs and the frames
}

uint64_t WriteLongList(const std::string& path, uint32_t children, uint32_t listEvery) {
  std::vector<uint8_t> body;
  // RIFF and movi plus each child; each rec list adds its inner leaf below.
  uint64_t chunks = 2 + uint64_t(children);
  for (uint32_t c = 0; c < children; ++c) {
    // With listEvery 100, children 99, 199 and so on become 12-byte lists.
    if (listEvery && c % listEvery == listEvery - 1) {
      Id(body, "LIST"), Le32(body, 4 + 8), Id(body, "rec "), Id(body, "00dc"), Le32(body, 0);
      ++chunks;
    } else {
      Id(body, c + 1 == children ? "LAST" : "00dc"), Le32(body, 0);
    }
  }
  std::vector<uint8_t> out;
  const auto movi = uint32_t(4 + body.size());
  Id(out, "RIFF"), Le32(out, 4 + 8 + movi), Id(out, "LONG");
  Id(out, "LIST"), Le32(out, movi), Id(out, "movi");
  out.insert(out.end(), body.begin(), body.end());
  Save(path, out);
  return chunks;
}

void WriteSparseWav(const std::string& path, uint32_t dataBytes, uint32_t junkBytes) {
  std::vector<uint8_t> head;
  const uint32_t info = 4 + 8 + 10;
  // WAVE, the 24-byte fmt chunk, then the data, JUNK and LIST chunks with their 8-byte headers.
  const uint64_t riff = 4 + 24 + 8 + uint64_t(dataBytes) + 8 + junkBytes + 8 + info;
  if (riff > 0xFFFFFFFFu) throw std::runtime_error("too large for one RIFF chunk");
  Id(head, "RIFF"), Le32(head, uint32_t(riff)), Id(head, "WAVE");
  Id(head, "fmt "), Le32(head, 16);
  // PCM, two channels, 44100 Hz, 176400 bytes a second, 4-byte frames of 16-bit samples.
  for (uint32_t v : {0x00020001u, 44100u, 176400u, 0x00100004u}) Le32(head, v);
  Id(head, "data"), Le32(head, dataBytes);
  std::vector<uint8_t> tail;
  Id(tail, "JUNK"), Le32(tail, junkBytes);
  std::vector<uint8_t> last;
  Id(last, "LIST"), Le32(last, info), Id(last, "INFO"), Id(last, "INAM"), Le32(last, 10);
  for (char c : std::string("Long take\0", 10)) last.push_back(uint8_t(c));

  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  // Positioned writes leave every byte between the pieces unwritten, a hole.
  ssize_t ok = ::pwrite(fd, head.data(), head.size(), 0);
  // A recognisable first and last line of the data; the rest is a hole.
  const char mark[] = "first line of data..last line of data..";
  ok &= ::pwrite(fd, mark, 16, off_t(head.size()));
  // dataBytes of at least 16 keeps this mark inside the data chunk.
  ok &= ::pwrite(fd, mark + 20, 16, off_t(head.size() + dataBytes - 16));
  const off_t junkAt = off_t(head.size() + dataBytes);
  ok &= ::pwrite(fd, tail.data(), tail.size(), junkAt);
  ok &= ::pwrite(fd, last.data(), last.size(), off_t(junkAt + 8 + junkBytes));
  ::close(fd);
  if (ok < 0) throw std::runtime_error("cannot write " + path);
}

void WriteSparseRf64(const std::string& path, uint64_t dataBytes) {
  std::vector<uint8_t> head;
  const uint32_t info = 4 + 8 + 10;
  const uint64_t riff = 4 + 36 + 24 + 8 + dataBytes + 8 + info;
  auto le64 = [&](uint64_t v) { Le32(head, uint32_t(v)), Le32(head, uint32_t(v >> 32)); };
  // The 32-bit RIFF and data sizes are all ones; the real 64-bit sizes sit in ds64.
  Id(head, "RF64"), Le32(head, 0xFFFFFFFFu), Id(head, "WAVE");
  // The RIFF size, the data size, one sample per 4-byte stereo frame, and an empty table count: 28
  // bytes.
  Id(head, "ds64"), Le32(head, 28), le64(riff), le64(dataBytes), le64(dataBytes / 4), Le32(head, 0);
  Id(head, "fmt "), Le32(head, 16);
  for (uint32_t v : {0x00020001u, 44100u, 176400u, 0x00100004u}) Le32(head, v);
  Id(head, "data"), Le32(head, 0xFFFFFFFFu);
  std::vector<uint8_t> last;
  Id(last, "LIST"), Le32(last, info), Id(last, "INFO"), Id(last, "INAM"), Le32(last, 10);
  for (char c : std::string("Long take\0", 10)) last.push_back(uint8_t(c));
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  ssize_t ok = ::pwrite(fd, head.data(), head.size(), 0);
  ok &= ::pwrite(fd, last.data(), last.size(), off_t(head.size() + dataBytes));
  ::close(fd);
  if (ok < 0) throw std::runtime_error("cannot write " + path);
}

void WriteNestedLists(const std::string& path, uint32_t depth) {
  std::vector<uint8_t> out;
  out.reserve(size_t(depth) * 12 + 12);
  // Each size covers its form type and the headers nested below: depth 2 gives 28, 16 and 4, a
  // 36-byte file.
  for (uint32_t i = 0; i <= depth; ++i) {
    Id(out, i == 0 ? "RIFF" : "LIST"), Le32(out, (depth - i) * 12 + 4), Id(out, "nest");
  }
  Save(path, out);
}

void WriteDescription(const std::string& path, int chunks) {
  std::string text = "Benchmark form\r\n";
  char line[64];
  for (int c = 0; c < chunks; ++c) {
    // Chunk ids run c000, c001 and so on, each followed by eight field lines.
    std::snprintf(line, sizeof line, "c%03d\tChunk number %d\r\n", c, c);
    text += line;
    text +=
        "u16\tFormat tag\r\nu16\tChannels\r\nu32\tSample rate\r\nu32\tByte rate\r\n"
        "f32\tGain\r\nx64\tFlags\r\nb8\tMuted\r\na\tComment\r\n";
  }
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace bench
