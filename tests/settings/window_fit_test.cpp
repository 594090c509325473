// The placement check: where a restored window's title bar may lie, and the centring.
#include "settings/window_fit.h"

#include <gtest/gtest.h>

namespace {

using placement::Rect;
using placement::WindowFit;

// A screen of 800 x 600 whose work area leaves out a task bar of 40 pixels at the bottom;
// caption 20 high, caption button 18 wide, window icon 16 wide.
WindowFit Fit(Rect window,
              std::optional<std::vector<Rect>> areas = std::vector<Rect>{{0, 0, 800, 560}}) {
  WindowFit f;
  f.window = window;
  f.captionHeight = 20;
  f.captionButtonWidth = 18;
  f.smallIconWidth = 16;
  f.primary = {0, 0, 800, 600};
  f.workAreas = std::move(areas);
  return f;
}

TEST(WindowFit, TitleBarVisible) {
  const struct {
    const char* name;
    WindowFit fit;
    bool visible;
  } cases[] = {
      {"inside", Fit({100, 100, 400, 300}), true},
      {"partly off the left", Fit({-250, 100, 50, 300}), true},
      {"partly off the right", Fit({700, 100, 1000, 300}), true},
      {"only the icon over the area", Fit({-290, 100, 10, 300}), false},
      {"only the caption button over the area", Fit({790, 100, 1090, 300}), false},
      {"top on the area's top edge", Fit({100, 0, 400, 300}), false},
      {"top one pixel below", Fit({100, 1, 400, 300}), true},
      {"bottom on the area's bottom edge", Fit({100, 540, 400, 700}), false},
      {"above the screen", Fit({100, -10, 400, 300}), false},
      {"on a monitor that is gone", Fit({1000, 100, 1300, 300}), false},
      {"on the second monitor",
       Fit({1000, 100, 1300, 300}, std::vector<Rect>{{0, 0, 800, 560}, {800, 0, 1600, 600}}), true},
      {"no enumeration: the whole screen counts", Fit({100, 560, 400, 700}, std::nullopt), true},
      {"no enumeration, task bar work area ignored", Fit({100, 575, 400, 700}, std::nullopt), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.fit.TitleBarVisible(), c.visible);
  }
}

TEST(WindowFit, OnlySixteenMonitorsCount) {
  std::vector<Rect> areas(16, Rect{0, 0, 10, 10});
  areas.push_back({0, 0, 800, 600});
  EXPECT_FALSE(Fit({100, 100, 400, 300}, areas).TitleBarVisible());
  areas.erase(areas.begin());
  EXPECT_TRUE(Fit({100, 100, 400, 300}, areas).TitleBarVisible());
}

TEST(WindowFit, CenterRect) {
  EXPECT_EQ(Fit({0, 0, 100, 100}).CenterRect(), (Rect{350, 250, 450, 350}));
  EXPECT_EQ(Fit({-50, -50, 950, 750}).CenterRect(), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(Fit({5000, 5000, 5300, 5201}).CenterRect(), (Rect{250, 199, 550, 400}));
}

// The primary screen need not start at 0,0: here it lies at (0,500) under a second screen
// at (1280,0), and centring and shrinking are relative to its own rectangle.
TEST(WindowFit, CenterRectOnAPrimaryAwayFromTheOrigin) {
  WindowFit f =
      Fit({5000, 5000, 5300, 5200}, std::vector<Rect>{{0, 500, 1280, 1524}, {1280, 0, 3200, 1080}});
  f.primary = {0, 500, 1280, 1524};
  EXPECT_FALSE(f.TitleBarVisible());
  EXPECT_EQ(f.CenterRect(), (Rect{490, 912, 790, 1112}));
  f.window = {-100, -100, 2000, 2000};  // larger than the screen: its top-left corner
  EXPECT_EQ(f.CenterRect(), (Rect{0, 500, 1280, 1524}));
  f.primary = {-1280, -200, 0, 824};  // left of and above the origin
  EXPECT_EQ(f.CenterRect(), (Rect{-1280, -200, 0, 824}));
  f.window = {0, 0, 100, 100};
  EXPECT_EQ(f.CenterRect(), (Rect{-690, 262, -590, 362}));
  f.workAreas = std::nullopt;  // without enumeration the primary's own rectangle counts
  f.window = {-600, 300, -300, 400};
  EXPECT_TRUE(f.TitleBarVisible());
  f.window = {100, 300, 400, 400};
  EXPECT_FALSE(f.TitleBarVisible());
}

// A primary screen of 1024 x 768 with a task bar of 40 along its bottom, and a second
// screen to its right with one of 30 along its top: the title bar must lie in a work area,
// while centring uses the primary's whole rectangle.
TEST(WindowFit, WorkAreasForTheTitleBarWholeScreenForCentring) {
  const placement::ScreenRects primary{{0, 0, 1024, 768}, {0, 0, 1024, 728}};
  const std::vector<placement::ScreenRects> screens{primary,
                                                    {{1024, 0, 2048, 768}, {1024, 30, 2048, 768}}};
  const struct {
    const char* name;
    Rect window;
    bool visible;
    Rect centred;
  } cases[] = {
      {"inside", {100, 100, 500, 400}, true, {312, 234, 712, 534}},
      {"title bar over the task bar", {100, 740, 500, 900}, false, {312, 304, 712, 464}},
      {"taller than the work area", {0, 0, 1024, 750}, false, {0, 9, 1024, 759}},
      {"title bar under the top task bar", {1100, 10, 1400, 300}, false, {362, 239, 662, 529}},
      {"title bar below the top task bar", {1100, 40, 1400, 300}, true, {362, 254, 662, 514}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowFit f = placement::WithScreens(Fit(c.window), primary, screens);
    EXPECT_EQ(f.TitleBarVisible(), c.visible);
    EXPECT_EQ(f.CenterRect(), c.centred);
  }
  const WindowFit none = placement::WithScreens(Fit({100, 100, 500, 400}), std::nullopt, {});
  EXPECT_EQ(none.primary, Rect{});
  EXPECT_FALSE(none.TitleBarVisible());
}

}  // namespace
