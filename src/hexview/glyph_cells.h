// The dump's font in whole-pixel cells: every character of a line is drawn at its own
// cell's origin, so a line covers exactly the cells the layout counted, whatever the
// font's advances, and no character takes more or less than one cell.
#pragma once

#include <QRawFont>
#include <QString>
#include <array>
#include <string_view>

#include "hexview/hex_layout.h"

class QFont;
class QPainter;
class QPoint;

namespace hexview {

class GlyphCells {
 public:
  GlyphCells() = default;
  // `showHigh`: bytes 0x80..0xFF of the character part show as Windows-1252.
  GlyphCells(const QFont& font, bool showHigh);

  const CellMetrics& cell() const { return cell_; }

  // The characters a line of 8-bit text is drawn as: each byte's Windows-1252 character,
  // or "." where the font has no glyph for it or one without width.
  QString Text(std::string_view line) const;

  // Draws `line` in the painter's pen, its first cell's top-left corner at `topLeft`.
  void Draw(QPainter& painter, const QPoint& topLeft, std::string_view line) const;

 private:
  QRawFont raw_;
  std::array<quint32, 256> glyph_{};
  std::array<char16_t, 256> shown_{};
  CellMetrics cell_;
};

}  // namespace hexview
