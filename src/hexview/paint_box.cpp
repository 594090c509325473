#include "hexview/paint_box.h"

#include <QPainter>

namespace hexview {

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintedLines.clear();
  if (onPaint) onPaint(painter);
}

}  // namespace hexview
