/*
 * Draws the program's icon with QPainter at seven sizes from 16 to 256 pixels and gathers them
 * into one QIcon. Each size is painted on the same 64-unit grid, scaled to the pixmap, so every
 * size has the same shapes and proportions.
 */
#include "app/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The icon on a 64 x 64 grid: a rounded square with a small tree of chunks on it.
QPixmap Draw(int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The scale maps the 64-unit grid onto the pixmap: at side 16 it is 0.25, so the 56-unit square
  // becomes 14 pixels.
  p.scale(side / 64.0, side / 64.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2f, 0x5d, 0x8a));
  p.drawRoundedRect(QRectF(4, 4, 56, 56), 8, 8);
  const struct {
    qreal x, y;
    QColor colour;
  } boxes[] = {{12, 12, QColor(0xff, 0xff, 0xff)},
               {20, 26, QColor(0xcf, 0xe3, 0xf5)},
               {20, 40, QColor(0xcf, 0xe3, 0xf5)},
               {36, 26, QColor(0x9c, 0xc4, 0xe8)}};
  for (const auto& box : boxes) {
    p.setBrush(box.colour);
    p.drawRoundedRect(QRectF(box.x, box.y, 16, 8), 2, 2);
  }
  QPainterPath branches;
  branches.moveTo(16, 20);
  branches.lineTo(16, 44);
  branches.lineTo(20, 44);
  branches.moveTo(16, 30);
  branches.lineTo(20, 30);
  // The brush is cleared so that only the branch lines are stroked and the path is not filled.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::white, 2));
  p.drawPath(branches);
  return pixmap;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(Draw(side));
  return icon;
}
