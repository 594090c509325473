/*
 * Builds, once per font, a table that maps each byte to a glyph index and a shown character, and
 * derives one whole-pixel cell from the glyphs a line can show. The constructor maps each byte to
 * its Windows-1252 character and falls back to the dot where the font lacks that glyph or gives it
 * no width. Only bytes that show as themselves widen the cell. Text and Draw read the same shown_
 * table, so the returned text matches what is painted.
 */
#include "hexview/glyph_cells.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>

#include "hexview/hex_line.h"
#include "inspector/display_text.h"

namespace hexview {
namespace {

// Converts the byte to UTF-8, decodes that, and keeps the result only when it is one UTF-16 unit;
// an empty result or a surrogate pair shows as ".".
char16_t Cp1252(uint8_t byte) {
  const std::string utf8 = inspector::Cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  return text.size() == 1 ? text.at(0).unicode() : u'.';
}

}  // namespace

GlyphCells::GlyphCells(const QFont& font, bool showHigh) : raw_(QRawFont::fromFont(font)) {
  const QFontMetrics metrics(font);
  // The advance of sixteen "A" shifted right by 4 is their mean width in whole pixels, the least
  // width CellFor allows.
  const int narrowest = metrics.horizontalAdvance(QString(16, QChar('A'))) >> 4;
  GlyphExtents extents;
  extents.ascent = metrics.ascent();
  extents.descent = metrics.descent();

  const quint32 dot = raw_.isValid() ? raw_.glyphIndexesForString(".").value(0) : 0;
  for (int b = 0; b < 256; ++b) {
    char16_t ch = Cp1252(static_cast<uint8_t>(b));
    quint32 glyph = 0;
    if (raw_.isValid() && raw_.supportsCharacter(QChar(ch))) {
      glyph = raw_.glyphIndexesForString(QString(QChar(ch))).value(0);
      const QList<QPointF> advance = raw_.advancesForGlyphIndexes({glyph});
      // Glyph index 0 is the font's missing glyph, and a glyph with no positive advance would take
      // no cell; both count as absent.
      if (glyph == 0 || advance.isEmpty() || advance[0].x() <= 0) glyph = 0;
    }
    if (glyph == 0) {
      ch = u'.';
      glyph = dot;
    }
    glyph_[static_cast<size_t>(b)] = glyph;
    shown_[static_cast<size_t>(b)] = ch;
    // Only what a line can hold counts towards the cell: the bytes that show as
    // themselves, which include the digits, the space and the dot.
    if (!ShowsAsItself(static_cast<uint8_t>(b), showHigh) || !raw_.isValid()) continue;
    const QRectF ink = raw_.boundingRect(glyph);
    extents.advance = std::max(extents.advance, raw_.advancesForGlyphIndexes({glyph}).value(0).x());
    // Blank glyphs such as the space have no ink box, yet their advance above still counts.
    if (ink.isEmpty()) continue;
    extents.inkLeft = std::min(extents.inkLeft, ink.left());
    extents.inkRight = std::max(extents.inkRight, ink.right());
    extents.inkTop = std::min(extents.inkTop, ink.top());
    extents.inkBottom = std::max(extents.inkBottom, ink.bottom());
  }
  // Without raw font data nothing was measured, so the advance comes from the metrics' widest
  // character.
  if (!raw_.isValid()) extents.advance = metrics.maxWidth();
  cell_ = CellFor(extents, narrowest);
}

QString GlyphCells::Text(std::string_view line) const {
  QString text(static_cast<qsizetype>(line.size()), Qt::Uninitialized);
  for (size_t i = 0; i < line.size(); ++i)
    text[static_cast<qsizetype>(i)] = QChar(shown_[static_cast<uint8_t>(line[i])]);
  return text;
}

void GlyphCells::Draw(QPainter& painter, const QPoint& topLeft, std::string_view line) const {
  const int x0 = topLeft.x() + cell_.glyphLeft;
  const int y = topLeft.y() + cell_.baseline;
  if (!raw_.isValid()) {  // no font file behind the font: one character per cell all the same
    for (size_t i = 0; i < line.size(); ++i)
      painter.drawText(QPoint(x0 + static_cast<int>(i) * cell_.charWidth, y),
                       QString(QChar(shown_[static_cast<uint8_t>(line[i])])));
    return;
  }
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(static_cast<qsizetype>(line.size()));
  positions.reserve(static_cast<qsizetype>(line.size()));
  for (size_t i = 0; i < line.size(); ++i) {
    // Blanks get no glyph. Every other glyph sits at its own cell's origin, so the font's advances
    // never move later characters.
    if (line[i] == ' ') continue;
    glyphs << glyph_[static_cast<uint8_t>(line[i])];
    positions << QPointF(x0 + static_cast<int>(i) * cell_.charWidth, y);
  }
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  // The positions are already in widget coordinates, so the run is drawn at (0,0).
  painter.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace hexview
