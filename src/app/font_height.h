// Font heights as the viewer stores them: a negative height is the character height in
// pixels, a positive one the cell height, 0 the toolkit's default size.
#pragma once

#include <QFont>

int FontHeight(const QFont& font);
void SetFontHeight(QFont& font, int height);

// The font with the face and style the system really draws it with, for the font dialog
// to open on: a face that is missing or carries no style name would otherwise open on
// whichever style the dialog lists first.
QFont AsDrawn(const QFont& font);

// The font itself when the face the system draws it with is one the font dialog lists
// (a fixed-pitch face); else the system's fixed font at the same height. A fallback face
// outside that list would leave the dialog on another face, and OK would change the font
// though the user changed nothing.
QFont WithListedFixedFace(const QFont& font);
