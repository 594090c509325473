// Builds RIFF byte fixtures in tests: chunks, lists and raw bytes, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using Bytes = std::vector<uint8_t>;

inline void PutLe32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

inline Bytes Raw(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A chunk with the given id and data; its size field is the data's length unless
// `size` is given, and a pad byte follows odd data unless `pad` is false.
inline Bytes Chunk(std::string_view id, const Bytes& data, int64_t size = -1, bool pad = true) {
  Bytes out(id.begin(), id.end());
  PutLe32(out, size < 0 ? uint32_t(data.size()) : uint32_t(size));
  out.insert(out.end(), data.begin(), data.end());
  if (pad && data.size() % 2 == 1) out.push_back(0);
  return out;
}

// A "RIFF" or "LIST" container with its list type and children.
inline Bytes List(std::string_view id, std::string_view type, std::initializer_list<Bytes> kids,
                  int64_t size = -1) {
  Bytes data(type.begin(), type.end());
  for (const auto& k : kids) data.insert(data.end(), k.begin(), k.end());
  return Chunk(id, data, size, false);
}

inline Bytes Le16(uint16_t v) {
  return {uint8_t(v), uint8_t(v >> 8)};
}
inline Bytes Le32(uint32_t v) {
  Bytes out;
  PutLe32(out, v);
  return out;
}

// `depth` LIST headers, each the only child of the one before, under the RIFF header.
inline Bytes DeepNest(uint32_t depth) {
  Bytes file;
  file.reserve(size_t(depth) * 12 + 12);
  for (uint32_t i = 0; i <= depth; ++i) {
    PutLe32(file, i == 0 ? 0x46464952u : 0x5453494Cu);
    PutLe32(file, (depth - i) * 12 + 4);
    const auto type = Raw("nest");
    file.insert(file.end(), type.begin(), type.end());
  }
  return file;
}

// RIFF WAVE { LIST many { `count` x JUNK of 0 bytes } }: a long list as the last row.
inline Bytes LongJunkList(int count) {
  Bytes kids(Raw("many"));
  for (int c = 0; c < count; ++c) {
    const Bytes leaf = Chunk("JUNK", {});
    kids.insert(kids.end(), leaf.begin(), leaf.end());
  }
  return List("RIFF", "WAVE", {Chunk("LIST", kids)});
}

}  // namespace testing_support
