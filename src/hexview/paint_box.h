// The dump's drawing surface: a plain widget whose painting its owner does.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

namespace hexview {

class PaintBox final : public QWidget {
 public:
  using QWidget::QWidget;

  std::function<void(QPainter&)> onPaint;
  // The mouse wheel over the box; ignored (left to the parent) when not set.
  std::function<void(QWheelEvent*)> onWheel;
  // The dump lines of the last paint, top to bottom, as drawn.
  QStringList paintedLines;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace hexview
