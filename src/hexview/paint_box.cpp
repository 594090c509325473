#include "hexview/paint_box.h"

#include <QPainter>
#include <QWheelEvent>

namespace hexview {

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());  // the view's colour, as the panel's
  paintedLines.clear();
  if (onPaint) onPaint(painter);
}

void PaintBox::wheelEvent(QWheelEvent* event) {
  if (onWheel)
    onWheel(event);
  else
    event->ignore();
}

}  // namespace hexview
