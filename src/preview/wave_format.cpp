#include "preview/wave_format.h"

#include <cstdio>
#include <cstring>

namespace preview {
namespace {

constexpr uint16_t kPcm = 0x0001;
constexpr uint16_t kFloat = 0x0003;
constexpr uint16_t kExtensible = 0xFFFE;
constexpr size_t kBaseSize = 16;
constexpr size_t kExtensibleSize = 40;
// The KSDATAFORMAT_SUBTYPE GUIDs of PCM and float after their first two bytes.
constexpr uint8_t kSubtypeTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

uint32_t WaveFormat::BytesPerSample() const {
  switch (type) {
    case SampleType::kUnsigned8:
      return 1;
    case SampleType::kSigned16:
      return 2;
    case SampleType::kSigned24:
      return 3;
    case SampleType::kSigned32:
    case SampleType::kFloat32:
      return 4;
    case SampleType::kFloat64:
      return 8;
  }
  return 1;
}

FormatRead ReadWaveFormat(const uint8_t* data, size_t size) {
  if (size < kBaseSize) return {std::nullopt, "The format chunk is too short to read."};
  uint16_t tag = Le16(data);
  const uint16_t bits = Le16(data + 14);
  if (tag == kExtensible) {
    if (size < kExtensibleSize)
      return {std::nullopt, "The extensible format chunk is too short to read."};
    if (std::memcmp(data + 26, kSubtypeTail, sizeof kSubtypeTail) != 0)
      return {std::nullopt,
              "The samples are not PCM or float (an extensible subformat of "
              "another kind): no waveform."};
    tag = Le16(data + 24);
  }
  WaveFormat format;
  format.channels = Le16(data + 2);
  format.sampleRate = Le32(data + 4);
  format.blockAlign = Le16(data + 12);
  if (tag == kPcm && bits == 8) {
    format.type = SampleType::kUnsigned8;
  } else if (tag == kPcm && bits == 16) {
    format.type = SampleType::kSigned16;
  } else if (tag == kPcm && bits == 24) {
    format.type = SampleType::kSigned24;
  } else if (tag == kPcm && bits == 32) {
    format.type = SampleType::kSigned32;
  } else if (tag == kFloat && bits == 32) {
    format.type = SampleType::kFloat32;
  } else if (tag == kFloat && bits == 64) {
    format.type = SampleType::kFloat64;
  } else if (tag == kPcm || tag == kFloat) {
    return {std::nullopt, "Samples of " + std::to_string(bits) +
                              " bits are not drawn: PCM of 8, 16, 24 or 32 bits and float of "
                              "32 or 64 bits are."};
  } else {
    return {std::nullopt,
            "The samples are not PCM or float (format tag " + Hex4(tag) + "): no waveform."};
  }
  if (format.channels == 0) return {std::nullopt, "The format has no channels."};
  if (format.blockAlign != uint32_t{format.channels} * format.BytesPerSample())
    return {std::nullopt, "The block align (" + std::to_string(format.blockAlign) +
                              ") does not match " + std::to_string(format.channels) +
                              " channels of " + std::to_string(bits) + " bits: no waveform."};
  return {format, {}};
}

}  // namespace preview
