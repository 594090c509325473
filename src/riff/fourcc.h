// Four-character codes of the RIFF format and the little-endian reads they need.
#pragma once

#include <cstdint>
#include <string>

namespace riff {

// A four-character code compared as one little-endian 32-bit word.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

inline constexpr uint32_t kRiff = MakeFourCC('R', 'I', 'F', 'F');
inline constexpr uint32_t kList = MakeFourCC('L', 'I', 'S', 'T');
inline constexpr uint32_t kRifx = MakeFourCC('R', 'I', 'F', 'X');
// The 64-bit forms of RIFF, whose ds64 chunk gives the sizes past 4 GiB.
inline constexpr uint32_t kRf64 = MakeFourCC('R', 'F', '6', '4');
inline constexpr uint32_t kBw64 = MakeFourCC('B', 'W', '6', '4');

inline constexpr uint32_t kHeaderSize = 8;       // id, size
inline constexpr uint32_t kListHeaderSize = 12;  // id, size, list type

inline uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline bool IsContainer(uint32_t id) {
  return id == kRiff || id == kList;
}

inline bool IsWideRiff(uint32_t id) {
  return id == kRf64 || id == kBw64;
}

// The key under which list types are looked up: bit 5 set in each of the four bytes,
// which lowers ASCII capitals (and changes some other bytes too).
constexpr uint32_t LowerListType(uint32_t listType) {
  return listType | 0x20202020u;
}

// The stored size rounded up to even, as the distance to the next chunk. Widened to
// 64 bits so that 0xFFFFFFFF reaches 4 GiB instead of wrapping to 0.
constexpr uint64_t EvenSize(uint32_t size) {
  return (static_cast<uint64_t>(size) + 1) & ~uint64_t{1};
}

// The four bytes of a code in file order, cut at the first NUL, as a node text does.
inline std::string FourCCText(uint32_t code) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((code >> (8 * i)) & 0xFF);
    if (c == '\0') break;
    text.push_back(c);
  }
  return text;
}

}  // namespace riff
