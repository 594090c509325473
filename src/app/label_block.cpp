#include "app/label_block.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int kLeft = 1;
constexpr int kGap = 6;
constexpr int kRowPitch = 16;
// Room for a value of eight digits at least, so that the block keeps its arrangement from
// one chunk to the next in all but files of 100 MB and more.
constexpr const char* kValueRoom = "00000000";

}  // namespace

QSize ValueLabel::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

void ValueLabel::paintEvent(QPaintEvent* event) {
  const QRect room = contentsRect();
  if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(room, static_cast<int>(alignment()),
                   fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

LabelBlock::LabelBlock(QWidget* parent, const Pairs& pairs) : QWidget(parent), pairs_(pairs) {
  for (const auto& [caption, value] : pairs_) {
    caption->setParent(this);
    value->setParent(this);
    // Assistive technology reads the value as labelled by its caption.
    caption->setBuddy(value);
  }
  Arrange();
}

namespace {

// Widths in two rows: the left and the right pair's caption and value.
struct Columns {
  int caption[2] = {0, 0};
  int value[2] = {0, 0};
  int pitch = kRowPitch;
  int TwoRowWidth() const {
    return kLeft + caption[0] + kGap + value[0] + kGap + caption[1] + kGap + value[1];
  }
};

Columns Measure(const LabelBlock::Pairs& pairs) {
  Columns c;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto [caption, value] = pairs[i];
    const size_t side = i / 2;
    const QFontMetrics metrics = value->fontMetrics();
    c.caption[side] = std::max(c.caption[side], caption->sizeHint().width());
    c.value[side] = std::max({c.value[side], metrics.horizontalAdvance(kValueRoom),
                              metrics.horizontalAdvance(value->text())});
    c.pitch = std::max({c.pitch, caption->sizeHint().height(), value->sizeHint().height()});
  }
  return c;
}

}  // namespace

QSize LabelBlock::sizeHint() const {
  const Columns c = Measure(pairs_);
  return {c.TwoRowWidth(), 2 * c.pitch + 1};
}

QSize LabelBlock::minimumSizeHint() const {
  return {0, 2 * Measure(pairs_).pitch + 1};
}

void LabelBlock::resizeEvent(QResizeEvent*) {
  Arrange();
}

void LabelBlock::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    updateGeometry();
    Arrange();
  }
  QWidget::changeEvent(event);
}

bool LabelBlock::event(QEvent* event) {
  // A value label whose text changed asks for a new layout.
  if (event->type() == QEvent::LayoutRequest) Arrange();
  return QWidget::event(event);
}

void LabelBlock::Arrange() {
  const Columns c = Measure(pairs_);
  twoRows_ = width() >= c.TwoRowWidth();
  const int captionWidth = twoRows_ ? 0 : std::max(c.caption[0], c.caption[1]);
  for (size_t i = 0; i < pairs_.size(); ++i) {
    auto [caption, value] = pairs_[i];
    // Two rows: file and list offset on the left, size and subchunks on the right; four
    // rows: one pair to a row, the values in one column.
    const size_t side = i / 2;
    const int row = twoRows_ ? static_cast<int>(i % 2) : static_cast<int>(i);
    const int x = twoRows_ && side == 1 ? kLeft + c.caption[0] + kGap + c.value[0] + kGap : kLeft;
    const int y = row * c.pitch;
    const int captionW = twoRows_ ? c.caption[side] : captionWidth;
    caption->setGeometry(x, y, captionW, c.pitch);
    const int valueX = x + captionW + kGap;
    const bool lastInRow = !twoRows_ || side == 1;  // takes the rest of its row
    value->setGeometry(valueX, y, lastInRow ? std::max(width() - valueX, 0) : c.value[side],
                       c.pitch);
  }
  const int height = (twoRows_ ? 2 : 4) * c.pitch + 1;
  if (maximumHeight() != height || minimumHeight() != height) setFixedHeight(height);
}
