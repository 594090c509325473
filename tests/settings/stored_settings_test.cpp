// Acceptance and packing of the stored font and window settings.
#include "settings/stored_settings.h"

#include <gtest/gtest.h>

namespace {

using settings::SizeMode;
using settings::StoredValues;

// Every case falls back to Lucida Console at height -11 when the stored font is absent or
// rejected.
settings::Startup Accept(const StoredValues& v) {
  return settings::Accept(v, "Lucida Console", -11);
}

// A null name leaves fontName unset while "" sets it empty, so "nothing stored" and "empty name
// ignored" feed different inputs.
StoredValues Font(const char* name, std::optional<int32_t> height) {
  StoredValues v;
  if (name) v.fontName = name;
  v.fontHeight = height;
  return v;
}

// The height cases bracket the accepted range: -72 and 3 fall back to -11, while -71 and 2, the
// edges, are kept.
TEST(StoredSettings, FontRules) {
  const struct {
    const char* name;
    StoredValues stored;
    std::string font;
    int32_t height;
  } cases[] = {
      {"nothing stored", Font(nullptr, {}), "Lucida Console", -11},
      {"name taken", Font("DejaVu Sans Mono", {}), "DejaVu Sans Mono", -11},
      {"empty name ignored", Font("", {}), "Lucida Console", -11},
      {"-72 ignored", Font(nullptr, -72), "Lucida Console", -11},
      {"3 ignored", Font(nullptr, 3), "Lucida Console", -11},
      {"-71 taken", Font(nullptr, -71), "Lucida Console", -71},
      {"2 taken", Font(nullptr, 2), "Lucida Console", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = Accept(c.stored);
    EXPECT_EQ(s.fontName, c.font);
    EXPECT_EQ(s.fontHeight, c.height);
  }
}

// Size halves below 100 are raised to 100, and a missing position leaves left and top at 0.
// PackHalves takes the low half first, so (20, -10) yields left 20 and top -10.
TEST(StoredSettings, WindowRules) {
  const struct {
    const char* name;
    std::optional<int32_t> size, pos;
    SizeMode mode;
    int32_t left, top, width, height;
  } cases[] = {
      {"first run", {}, {}, SizeMode::kFirstStart, 0, 0, 0, 0},
      {"a stored size of 0", settings::PackHalves(0, 0), {}, SizeMode::kNormal, 0, 0, 100, 100},
      {"small sizes raised", settings::PackHalves(50, 80), {}, SizeMode::kNormal, 0, 0, 100, 100},
      {"normal", settings::PackHalves(640, 480), settings::PackHalves(30, 40), SizeMode::kNormal,
       30, 40, 640, 480},
      {"maximised", settings::PackWinSize(808, 608, true), settings::PackWinPos(-4, -4),
       SizeMode::kMaximized, -4, -4, 808, 608},
      {"high -10 low 20", settings::PackHalves(0, 0), settings::PackHalves(20, -10),
       SizeMode::kNormal, 20, -10, 100, 100},
      {"halves of different sign",
       settings::PackHalves(-640, 480),
       {},
       SizeMode::kDesign,
       0,
       0,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The two font fields stay empty so that only size and position vary.
    const auto s = Accept({std::nullopt, std::nullopt, c.size, c.pos});
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.top, c.top);
    // With halves of mixed sign the mode is kDesign and the width and height are not checked.
    if (c.mode != SizeMode::kDesign) {
      EXPECT_EQ(s.width, c.width);
      EXPECT_EQ(s.height, c.height);
    }
  }
}

// A maximised size negates both halves: 808 and 608 become 0xFCD8 and 0xFDA0. A position keeps
// 16-bit two's complement halves, so -4 is 0xFFFC, and (20, -10) packs low 0x0014 and high 0xFFF6.
TEST(StoredSettings, Packing) {
  const int32_t size = settings::PackWinSize(808, 608, true);
  EXPECT_EQ(settings::LowHalf(size), -808);
  EXPECT_EQ(settings::HighHalf(size), -608);
  EXPECT_EQ(uint32_t(size), 0xFDA0FCD8u);
  EXPECT_EQ(uint32_t(settings::PackWinPos(-4, -4)), 0xFFFCFFFCu);
  EXPECT_EQ(settings::PackWinPos(20, -10), int32_t(0xFFF60014u));
}

}  // namespace
