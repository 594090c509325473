// The dump's selection and what moves it or the view: the mouse, the keys and the wheel.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "hexview/hex_view.h"

namespace hexview {

void HexView::Select(uint64_t fileOffset, uint64_t length) {
  if (length == 0 || fileOffset < selection_.begin() || fileOffset >= selection_.end()) return;
  // The cursor ends on the first byte, so that its line is the one brought on screen.
  selection_.Place(fileOffset + std::min(length - 1, selection_.end() - 1 - fileOffset), false);
  selection_.Place(fileOffset, true);
  SelectionMoved();
}

void HexView::SelectAll() {
  selection_.SelectAll();
  SelectionMoved();
}

void HexView::SelectionMoved() {
  if (selection_.active()) {
    SetHighlight(selection_.first(), selection_.length());
  } else {
    SetHighlight(0, 0);
  }
  if (selection_.active() && layout_.cols > 0) {
    const uint64_t line = (selection_.cursor() - firstByte_) / static_cast<uint64_t>(layout_.cols);
    const uint64_t rows = static_cast<uint64_t>(std::max(layout_.rows, 1));
    uint64_t first = layout_.firstLine;
    if (line < first) first = line;
    if (line >= first + rows) first = std::min(line - rows + 1, layout_.maxLine);
    if (first != layout_.firstLine) {
      layout_.firstLine = first;
      ApplyBar();
      emit scrolled(layout_.firstLine);
    }
  }
  update();
  emit selectionChanged();
}

std::optional<uint64_t> HexView::ByteAt(const QPoint& point) const {
  const CellMetrics& cell = glyphs_.cell();
  if (layout_.cols <= 0 || cell.charWidth == 0 || cell.lineHeight <= 0 || shown_ == 0)
    return std::nullopt;
  const int y = point.y() - kTextTop;
  const int64_t row = y < 0 ? -1 : y / cell.lineHeight;
  const int x = point.x() - kTextLeft;
  const int32_t column = x < 0 ? -1 : x / cell.charWidth;
  std::optional<int32_t> index = ByteAtColumn(layout_.cols, column, layout_.digits);
  if (!index) {
    // Left of the bytes: the line's first; right of them: its last.
    if (column < HexColumn(0, layout_.digits)) {
      index = 0;
    } else if (column >= TextColumn(layout_.cols, layout_.cols, layout_.digits)) {
      index = layout_.cols - 1;
    } else {
      // The blank between two pairs: the nearer of the two, by its half.
      const int32_t before = (column - HexColumn(0, layout_.digits)) / 3;
      const bool rightHalf = x % cell.charWidth >= cell.charWidth / 2;
      index = std::min(before + (rightHalf ? 1 : 0), layout_.cols - 1);
    }
  }
  const int64_t line = static_cast<int64_t>(layout_.firstLine) + row;
  if (line < 0) return firstByte_;
  // Below the last line of bytes (the line that says where the file ends, or nothing):
  // no byte. Past the last byte on its own line: the last byte.
  const auto cols = static_cast<uint64_t>(layout_.cols);
  if (static_cast<uint64_t>(line) > (shown_ - 1) / cols) return std::nullopt;
  return firstByte_ +
         std::min(static_cast<uint64_t>(line) * cols + static_cast<uint64_t>(*index), shown_ - 1);
}

void HexView::mousePressEvent(QMouseEvent* mouse) {
  if (mouse->button() != Qt::LeftButton) return QWidget::mousePressEvent(mouse);
  setFocus(Qt::MouseFocusReason);
  if (const auto at = ByteAt(mouse->position().toPoint())) {
    selection_.Place(*at, mouse->modifiers() & Qt::ShiftModifier);
    SelectionMoved();
  }
}

void HexView::mouseMoveEvent(QMouseEvent* mouse) {
  if (!(mouse->buttons() & Qt::LeftButton)) return;
  const QPoint point = mouse->position().toPoint();
  std::optional<uint64_t> at = ByteAt(point);
  // Dragged below the last line of bytes: the selection runs to the last byte.
  const int lineHeight = glyphs_.cell().lineHeight;
  if (!at && shown_ > 0 && layout_.cols > 0 && lineHeight > 0 && point.y() >= kTextTop) {
    const uint64_t line =
        layout_.firstLine + static_cast<uint64_t>((point.y() - kTextTop) / lineHeight);
    if (line > (shown_ - 1) / static_cast<uint64_t>(layout_.cols)) at = firstByte_ + shown_ - 1;
  }
  if (at) {
    selection_.Place(*at, true);
    SelectionMoved();
  }
}

void HexView::keyPressEvent(QKeyEvent* key) {
  // Until a cursor is shown (a click, Shift with a key, a find or go to), the keys scroll
  // the dump as the bar's own steps do; from then on they move the cursor.
  if (!selection_.active() && ScrollByKey(key)) return;
  if (selection_.end() == selection_.begin() || layout_.cols <= 0)
    return QWidget::keyPressEvent(key);
  const bool extend = key->modifiers() & Qt::ShiftModifier;
  const bool control = key->modifiers() & Qt::ControlModifier;
  const int k = key->key();
  if (k != Qt::Key_Left && k != Qt::Key_Right && k != Qt::Key_Up && k != Qt::Key_Down &&
      k != Qt::Key_PageUp && k != Qt::Key_PageDown && k != Qt::Key_Home && k != Qt::Key_End)
    return QWidget::keyPressEvent(key);
  // A cursor not on screen (none yet, or scrolled away from) starts again from the first
  // byte shown, not from where the view was before it scrolled.
  const uint64_t top = std::min(FirstShownOffset(), firstByte_ + shown_ - 1);
  const uint64_t cols = static_cast<uint64_t>(layout_.cols);
  const uint64_t onScreen = cols * static_cast<uint64_t>(std::max(layout_.rows, 1));
  const bool shown =
      selection_.active() && selection_.cursor() >= top && selection_.cursor() - top < onScreen;
  const bool first = !selection_.active();
  if (first || (!shown && !extend)) selection_.Place(top, false);
  const int64_t page = static_cast<int64_t>(onScreen);
  const auto column = static_cast<int64_t>((selection_.cursor() - firstByte_) % cols);
  const auto line = static_cast<int64_t>(cols);
  int64_t delta = 0;
  switch (k) {
    case Qt::Key_Left:
      delta = -1;
      break;
    case Qt::Key_Right:
      delta = 1;
      break;
    case Qt::Key_Up:
      delta = -line;
      break;
    case Qt::Key_Down:
      delta = line;
      break;
    case Qt::Key_PageUp:
      delta = -page;
      break;
    case Qt::Key_PageDown:
      delta = page;
      break;
    case Qt::Key_Home:
      delta = control ? INT64_MIN : -column;
      break;
    default:  // Qt::Key_End
      delta = control ? INT64_MAX : line - 1 - column;
      break;
  }
  // The first key shows the cursor where it starts; the ends of the chunk are reached at
  // once.
  if (first && delta > 0 && delta != INT64_MAX) delta = 0;
  selection_.Move(delta, extend);
  SelectionMoved();
}

void HexView::wheelEvent(QWheelEvent* wheel) {
  // The wheel over the dump scrolls it as it would over the bar.
  if (bar_->isHidden()) return wheel->ignore();
  QCoreApplication::sendEvent(bar_, wheel);
}

bool HexView::ScrollByKey(QKeyEvent* key) {
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    switch (key->key()) {
      case Qt::Key_Up:
        action = QAbstractSlider::SliderSingleStepSub;
        break;
      case Qt::Key_Down:
        action = QAbstractSlider::SliderSingleStepAdd;
        break;
      case Qt::Key_PageUp:
        action = QAbstractSlider::SliderPageStepSub;
        break;
      case Qt::Key_PageDown:
        action = QAbstractSlider::SliderPageStepAdd;
        break;
      case Qt::Key_Home:
        action = QAbstractSlider::SliderToMinimum;
        break;
      case Qt::Key_End:
        action = QAbstractSlider::SliderToMaximum;
        break;
      default:
        break;
    }
  }
  if (action == QAbstractSlider::SliderNoAction) return false;
  if (!bar_->isHidden()) bar_->triggerAction(action);
  key->accept();
  return true;
}

}  // namespace hexview
