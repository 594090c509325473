#include "app/font_height.h"

#include <QFontInfo>
#include <cmath>

int FontHeight(const QFont& font) {
  if (font.pixelSize() > 0) return -font.pixelSize();
  return -QFontInfo(font).pixelSize();
}

void SetFontHeight(QFont& font, int height) {
  if (height != 0) {
    font.setPixelSize(std::abs(height));
  } else {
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
