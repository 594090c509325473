#include "settings/stored_settings.h"

#include <algorithm>

namespace settings {

// Two 16-bit halves in one stored number: each half keeps only its low 16 bits, and the
// 32-bit pattern is stored as it is, sign bit included.
int32_t PackHalves(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) |
                              (static_cast<uint32_t>(low) & 0xFFFF));
}
int16_t LowHalf(int32_t packed) {
  return static_cast<int16_t>(static_cast<uint32_t>(packed) & 0xFFFF);
}
int16_t HighHalf(int32_t packed) {
  return static_cast<int16_t>(packed >> 16);
}

Startup Accept(const StoredValues& stored, const std::string& defaultFontName,
               int32_t defaultFontHeight) {
  Startup s;
  s.fontName = defaultFontName;
  s.fontHeight = defaultFontHeight;
  // An empty name leaves the default, as setting a font's name to "" does.
  if (stored.fontName && !stored.fontName->empty()) s.fontName = *stored.fontName;
  if (stored.fontHeight && *stored.fontHeight > -72 && *stored.fontHeight < 3)
    s.fontHeight = *stored.fontHeight;

  const int32_t pos = stored.winPos.value_or(0);
  s.top = HighHalf(pos);
  s.left = LowHalf(pos);

  if (!stored.winSize) {
    // 100 x 100 (what a missing size of 0 becomes below) is no window to start with.
    s.mode = SizeMode::kFirstStart;
    return s;
  }
  const int32_t size = *stored.winSize;
  const int32_t w = LowHalf(size), h = HighHalf(size);
  if ((w < 0) != (h < 0)) {
    s.mode = SizeMode::kDesign;
  } else if (w >= 0) {
    s.mode = SizeMode::kNormal;
    s.width = std::max(w, kMinWindowSide);
    s.height = std::max(h, kMinWindowSide);
  } else {
    s.mode = SizeMode::kMaximized;
    s.width = -w;
    s.height = -h;
  }
  return s;
}

}  // namespace settings
