/*
 * Exposes a HexView to assistive technology as read-only static text whose value, and whose text
 * interface, is the lines now on screen joined by newlines. Factory builds the wrapper for HexView
 * objects only, and interface_cast hands out the text interface. characterRect and offsetAtPoint
 * map between offsets in that joined text and screen positions; both assume every line is equally
 * long plus one newline. The text is rebuilt from the view on each call, so an offset only holds
 * for what is shown at that moment.
 */
#include "hexview/hex_view_accessible.h"

#include <algorithm>

#include "hexview/hex_layout.h"
#include "hexview/hex_view.h"

namespace hexview {

HexViewAccessible::HexViewAccessible(HexView* view)
    : QAccessibleWidget(view, QAccessible::StaticText) {}

QAccessibleInterface* HexViewAccessible::Factory(const QString&, QObject* object) {
  // qobject_cast gives null for any other object, so the factory declines and Qt asks its other
  // factories.
  if (auto* view = qobject_cast<HexView*>(object)) return new HexViewAccessible(view);
  return nullptr;
}

HexView* HexViewAccessible::view() const {
  // widget() is the view given to the constructor, so the static cast holds.
  return static_cast<HexView*>(widget());
}

void* HexViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast picks the text-interface base, whose address can differ from this one's under
  // multiple inheritance.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString HexViewAccessible::Shown() const {
  return view()->VisibleLines().join(QLatin1Char('\n'));
}

QString HexViewAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return Shown();
  return QAccessibleWidget::text(kind);
}

QAccessible::State HexViewAccessible::state() const {
  QAccessible::State shown = QAccessibleWidget::state();
  shown.readOnly = true;
  return shown;
}

QString HexViewAccessible::text(int startOffset, int endOffset) const {
  const QString shown = Shown();
  // With 10 characters shown, (-3, 20) becomes (0, 10). An end below the start is raised to the
  // start and gives an empty string.
  startOffset = std::clamp(startOffset, 0, static_cast<int>(shown.size()));
  endOffset = std::clamp(endOffset, startOffset, static_cast<int>(shown.size()));
  return shown.mid(startOffset, endOffset - startOffset);
}

int HexViewAccessible::characterCount() const {
  return static_cast<int>(Shown().size());
}

QString HexViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

// Every line holds the same number of characters, plus its newline.
QRect HexViewAccessible::characterRect(int offset) const {
  const int cols = view()->layout().cols;
  const CellMetrics& cell = view()->cell();
  // No columns means no layout yet. The newline at a line's end still counts as an offset.
  if (cols <= 0 || offset < 0 || offset >= characterCount()) return {};
  const int stride = LineLength(cols, view()->layout().digits) + 1;
  const QRect local(kTextLeft + (offset % stride) * cell.charWidth,
                    kTextTop + (offset / stride) * cell.lineHeight, cell.charWidth,
                    cell.lineHeight);
  // Accessibility clients expect screen coordinates.
  return QRect(view()->mapToGlobal(local.topLeft()), local.size());
}

int HexViewAccessible::offsetAtPoint(const QPoint& point) const {
  const int cols = view()->layout().cols;
  const CellMetrics& cell = view()->cell();
  // These checks also guard the divisions below.
  if (cols <= 0 || cell.charWidth == 0 || cell.lineHeight <= 0) return -1;
  const QPoint local = view()->mapFromGlobal(point) - QPoint(kTextLeft, kTextTop);
  if (local.x() < 0 || local.y() < 0) return -1;
  const int column = local.x() / cell.charWidth, line = local.y() / cell.lineHeight;
  const int length = LineLength(cols, view()->layout().digits);
  const int offset = line * (length + 1) + column;
  // A column at or past the line's length is its newline or beyond it, so no character is there.
  return column < length && offset < characterCount() ? offset : -1;
}

}  // namespace hexview
