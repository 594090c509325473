/*
 * Converts a QFont to and from the stored signed height, and picks faces the font dialog can open
 * on.
 */
#include "app/font_height.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <cmath>

int FontHeight(const QFont& font) {
  // Both branches negate a pixel size, so the result is a character height or 0.
  if (font.pixelSize() > 0) return -font.pixelSize();
  return -QFontInfo(font).pixelSize();
}

void SetFontHeight(QFont& font, int height) {
  if (height != 0) {
    // Either sign sets the pixel size from the magnitude.
    font.setPixelSize(std::abs(height));
  } else {
    // 0 restores the default font's point size.
    font.setPointSizeF(QFont().pointSizeF());
  }
}

QFont AsDrawn(const QFont& font) {
  const QFontInfo drawn(font);
  QFont shown = font;
  shown.setFamily(drawn.family());
  shown.setStyleName(drawn.styleName());
  return shown;
}

QFont WithListedFixedFace(const QFont& font) {
  if (QFontDatabase::isFixedPitch(QFontInfo(font).family())) return font;
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  SetFontHeight(fixed, FontHeight(font));
  fixed.setFixedPitch(true);
  return fixed;
}
