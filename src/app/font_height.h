// Font heights as the viewer stores them: a negative height is the character height in
// pixels, a positive one the cell height, 0 the toolkit's default size.
#pragma once

#include <QFont>

int FontHeight(const QFont& font);
void SetFontHeight(QFont& font, int height);
