// The four stored settings (font name and height, window size and position) and the
// rules by which they are accepted at start-up and packed when the window closes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace settings {

inline constexpr const char* kFontName = "FontName";
inline constexpr const char* kFontHeight = "FontHeight";
inline constexpr const char* kWinSize = "WinSize";
inline constexpr const char* kWinPos = "WinPos";
inline constexpr int kMaxFontNameLength = 256;
inline constexpr int kMinWindowSide = 100;

// What was found in the store; a value that is missing or unreadable is none.
struct StoredValues {
  std::optional<std::string> fontName;
  std::optional<int32_t> fontHeight;
  std::optional<int32_t> winSize;
  std::optional<int32_t> winPos;
};

enum class SizeMode {
  kFirstStart,  // no size stored: a usable size, centred on the work area
  kDesign,      // the halves of WinSize differ in sign: keep the design size, no check
  kNormal,      // apply the size, then check the placement
  kMaximized,   // apply the size, check the placement, then maximise
};

struct Startup {
  std::string fontName;
  int32_t fontHeight = 0;
  int32_t left = 0, top = 0;
  SizeMode mode = SizeMode::kNormal;
  int32_t width = 0, height = 0;
};

// Starts from the defaults and takes each stored value that its rule accepts.
Startup Accept(const StoredValues& stored, const std::string& defaultFontName,
               int32_t defaultFontHeight);

// Two 16-bit two's-complement halves in one 32-bit word: low, then high.
int32_t PackHalves(int32_t low, int32_t high);
int16_t LowHalf(int32_t packed);
int16_t HighHalf(int32_t packed);

// The stored size: both halves negated for a maximised window.
inline int32_t PackWinSize(int32_t width, int32_t height, bool maximized) {
  return maximized ? PackHalves(-width, -height) : PackHalves(width, height);
}
inline int32_t PackWinPos(int32_t left, int32_t top) {
  return PackHalves(left, top);
}

}  // namespace settings
