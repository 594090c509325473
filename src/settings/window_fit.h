// Whether a restored window can be reached by its title bar, and where it goes if not.
// Plain rectangles in, plain rectangles out; the window gathers them from the screens.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace placement {

// Screen coordinates; right and bottom exclusive.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

inline constexpr size_t kMaxWorkAreas = 16;

struct WindowFit {
  Rect window;                   // the window's outer rectangle
  std::optional<Rect> titleBar;  // none: the title bar is built from the window
  int32_t captionHeight = 0;
  int32_t captionButtonWidth = 0;
  int32_t smallIconWidth = 0;
  // The primary screen's rectangle; it need not start at 0,0 when other screens lie
  // above or to the left of it.
  Rect primary;
  // The monitors' work areas in the order the system gives them; none when the
  // monitors cannot be enumerated, and then the whole primary screen is the only area.
  std::optional<std::vector<Rect>> workAreas;

  // True when the title bar (less the window icon and one caption button) lies, over
  // its whole height and strictly, inside one of the first 16 work areas and overlaps
  // it horizontally.
  bool TitleBarVisible() const;
  // The window's rectangle shrunk to the primary screen and centred on it; a window as
  // large as the screen lands on the screen's top-left corner.
  Rect CenterRect() const;
};

// The window's first size, when nothing is stored: two thirds of the work area, at most
// kFirstWidth x kFirstHeight, centred on it.
inline constexpr int32_t kFirstWidth = 1100;
inline constexpr int32_t kFirstHeight = 750;
Rect FirstStartRect(const Rect& workArea);

// A screen's whole rectangle and the part of it left to windows (without task bars).
struct ScreenRects {
  Rect geometry;
  Rect available;
};

// `fit` with its screens filled in: the primary screen's whole rectangle, for the centring,
// and every screen's work area, for the title bar. Without a primary screen the primary
// rectangle stays empty.
WindowFit WithScreens(WindowFit fit, const std::optional<ScreenRects>& primary,
                      const std::vector<ScreenRects>& screens);

}  // namespace placement
