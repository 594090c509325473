// How a WAVE's samples are stored, read from its format chunk: PCM of 8, 16, 24 or 32
// bits, or float of 32 or 64 bits, directly or as the extensible format's subformat.
// Any other format is refused with a sentence saying why, never guessed at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace preview {

enum class SampleType : uint8_t { kUnsigned8, kSigned16, kSigned24, kSigned32, kFloat32, kFloat64 };

struct WaveFormat {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;  // bytes per frame: one sample of every channel
  SampleType type = SampleType::kSigned16;
  uint32_t BytesPerSample() const;
};

struct FormatRead {
  std::optional<WaveFormat> format;
  std::string refusal;  // why there is no format, when there is none
};

// Reads the data of a format chunk (`size` bytes of it at `data`).
FormatRead ReadWaveFormat(const uint8_t* data, size_t size);

}  // namespace preview
