#include "settings/window_fit.h"

#include <algorithm>

namespace placement {

bool WindowFit::TitleBarVisible() const {
  Rect t;
  if (titleBar) {
    t = *titleBar;
  } else {
    // With no title bar given, it is taken as a caption-high strip along the window's top,
    // starting after the small icon. The caption buttons are cut from the right in both cases.
    t = window;
    t.bottom = t.top + captionHeight;
    t.left = t.left + smallIconWidth;
  }
  t.right -= captionButtonWidth;

  // Without work areas the primary screen is the only area. At most kMaxWorkAreas areas are
  // checked.
  const std::vector<Rect> screen{primary};
  const std::vector<Rect>& areas = workAreas ? *workAreas : screen;
  const size_t count = std::min(areas.size(), kMaxWorkAreas);
  for (size_t i = 0; i < count; ++i) {
    const Rect& a = areas[i];
    // An area accepts the strip when they overlap across and the strip's top and bottom lie
    // strictly inside the area.
    if (a.right > t.left && a.left < t.right && a.bottom > t.bottom && a.top < t.top) return true;
  }
  return false;
}

Rect WindowFit::CenterRect() const {
  const int32_t sw = primary.right - primary.left, sh = primary.bottom - primary.top;
  // The window's size is clipped to the primary screen, then centred on it, each margin being half
  // the space left over.
  const int32_t h = std::min(window.bottom - window.top, sh);
  const int32_t w = std::min(window.right - window.left, sw);
  Rect r;
  r.top = primary.top + ((sh - h) >> 1);
  r.bottom = r.top + h;
  r.left = primary.left + ((sw - w) >> 1);
  r.right = r.left + w;
  return r;
}

Rect FirstStartRect(const Rect& workArea) {
  const int32_t areaWidth = workArea.right - workArea.left;
  const int32_t areaHeight = workArea.bottom - workArea.top;
  // Each side is two thirds of the work area, capped by the first-start size: an area 1920 wide
  // gives 1280, or kFirstWidth if that is smaller.
  const int32_t width = std::min(areaWidth / 3 * 2, kFirstWidth);
  const int32_t height = std::min(areaHeight / 3 * 2, kFirstHeight);
  const int32_t left = workArea.left + (areaWidth - width) / 2;
  const int32_t top = workArea.top + (areaHeight - height) / 2;
  return {left, top, left + width, top + height};
}

WindowFit WithScreens(WindowFit fit, const std::optional<ScreenRects>& primary,
                      const std::vector<ScreenRects>& screens) {
  // Without a primary screen its rectangle is all zeros.
  fit.primary = primary ? primary->geometry : Rect{};
  std::vector<Rect> areas;
  areas.reserve(screens.size());
  for (const ScreenRects& s : screens) areas.push_back(s.available);
  fit.workAreas = std::move(areas);
  return fit;
}

}  // namespace placement
