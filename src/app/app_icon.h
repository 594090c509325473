// The program's icon for its windows, drawn from the same shapes as data/tavrel.svg so
// that it needs no image plugin.
#pragma once

#include <QIcon>

QIcon AppIcon();

// The name of the desktop entry (tavrel.desktop) that window managers match the windows to.
inline constexpr const char* kDesktopFileName = "tavrel";
