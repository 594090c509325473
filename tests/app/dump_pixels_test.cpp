// The dump as pixels: rendered into an image for several fixed-pitch faces and heights,
// every character's glyph lies in its own cell, and no text reaches under the scroll bar
// or into the frame.
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QtTest>

#include "app/font_height.h"
#include "gui_support.h"
#include "hexview/hex_view.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

// Width in pixels of the tree pane; SetViewWidth sizes the window as this plus the splitter handle
// plus the wanted view width.
constexpr int kTreeWidth = 192;

// Pre-filling with the Base colour makes unpainted pixels match the background. Empty render flags
// draw neither the window background nor child widgets, so the scroll bar is left out of the
// image.
QImage Render(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_RGB32);
  image.fill(widget->palette().color(QPalette::Base));
  widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

// The Windows-1252 character of a byte, as the dump shows it with showHigh.
QChar Cp1252(int byte) {
  // The 32 entries cover bytes 0x80 to 0x9F, indexed by byte minus 0x80. Every other byte maps to
  // the character of the same code point, so 0x41 gives 'A'.
  static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte);
}

// Draws one character alone into a cell-sized image, as a reference for one cell.
class GlyphReference {
 public:
  GlyphReference(const QFont& font, QSize cell, QPoint origin, QColor text, QColor base)
      : font_(font), cell_(cell), origin_(origin), text_(text), base_(base) {}

  // Each character is drawn once, at origin_ on a base_ fill, and then served from cache_ for
  // every later cell that shows it.
  const QImage& operator()(QChar ch) {
    auto it = cache_.find(ch);
    if (it != cache_.end()) return *it;
    QImage image(cell_, QImage::Format_RGB32);
    image.fill(base_);
    QPainter painter(&image);
    painter.setFont(font_);
    painter.setPen(text_);
    painter.drawText(origin_, QString(ch));
    return *cache_.insert(ch, image);
  }

 private:
  QFont font_;
  QSize cell_;
  QPoint origin_;
  QColor text_, base_;
  QHash<QChar, QImage> cache_;
};

}  // namespace

class DumpPixelsTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;
  // Path of the WAV file whose data chunk holds the bytes 0 to 255 in order, written once in
  // initTestCase.
  QString allBytes_;

  // Lays the window out so that the dump's view is `viewWidth` pixels wide.
  static void SetViewWidth(TFrmMain& frm, int viewWidth) {
    // Making the window exactly tree plus handle plus view wide lets setSizes give the view the
    // whole viewWidth.
    frm.resize(
        kTreeWidth + window_parts::Part<QSplitter>(frm, "splitter")->handleWidth() + viewWidth,
        420);
    window_parts::Part<QSplitter>(frm, "splitter")->setSizes({kTreeWidth, viewWidth});
    // Lets the resize and splitter layout take effect before callers read the view's width or
    // layout.
    QCoreApplication::processEvents();
  }

  // Checks the page on screen against the frame alone and the glyphs alone.
  static void CheckPage(TFrmMain& frm, const QImage& frameOnly, GlyphReference& reference) {
    const QImage image = Render(window_parts::HexView(frm));
    const int w = image.width(), h = image.height();
    // The text area is inset 2 pixels on each side and ends where the bar begins. Any pixel
    // outside it that differs from the frame-only image fails the test.
    const QRect text(2, 2, window_parts::Bar(frm)->geometry().left() - 2, h - 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (image.pixel(x, y) != frameOnly.pixel(x, y) && !text.contains(x, y))
          QFAIL(qPrintable(QString("text pixel at %1,%2 outside %3,%4 %5x%6")
                               .arg(x)
                               .arg(y)
                               .arg(text.x())
                               .arg(text.y())
                               .arg(text.width())
                               .arg(text.height())));

    const int cols = window_parts::HexView(frm)->layout().cols,
              cw = window_parts::HexView(frm)->cell().charWidth,
              lh = window_parts::HexView(frm)->cell().lineHeight;
    const QStringList lines = window_parts::HexView(frm)->VisibleLines();
    QVERIFY(!lines.isEmpty());
    for (int r = 0; r < lines.size(); ++r) {
      const QString& line = lines[r];
      // Each line is an 8-digit offset, two spaces, then 3 characters of hex per byte and 1 text
      // character per byte. With 16 columns that is 10 + 64 = 74 characters.
      QCOMPARE(line.size(), 10 + 4 * cols);
      // This is the offset of row r. For example, firstLine 3, r 1 and cols 16 give (3 + 1) × 16 =
      // 64, shown as "00000040".
      const uint64_t first =
          (window_parts::HexView(frm)->layout().firstLine + uint64_t(r)) * uint64_t(cols);
      QCOMPARE(line.left(8), QString("%1").arg(first, 8, 16, QChar('0')).toUpper());
      // Stops at byte 256, so padding after the last byte on the final line is not checked here.
      for (int i = 0; i < cols && first + uint64_t(i) < 256; ++i) {
        const int byte = int(first) + i;
        QCOMPARE(line.mid(10 + 3 * i, 3), QString("%1 ").arg(byte, 2, 16, QChar('0')).toUpper());
        const QChar shown = line[10 + 3 * cols + i];
        // Control bytes, 0xAD, and bytes above 0x7F without showHigh must show as dots. Any other
        // byte may show as its character or as a dot.
        if (byte < 0x20 || byte == 0xAD || (!window_parts::HexView(frm)->showHigh() && byte > 0x7F))
          QCOMPARE(shown, QChar('.'));
        else
          QVERIFY2(shown == Cp1252(byte) || shown == QChar('.'), qPrintable(QString::number(byte)));
      }
      // Each cell holds exactly its own character's glyph, nothing of its neighbours.
      for (int j = 0; j < line.size(); ++j) {
        // Cell j of row r starts at x = 4 + j·cw and y = 3 + r·lh, and must equal the glyph drawn
        // alone.
        const QRect cell(4 + j * cw, 3 + r * lh, cw, lh);
        const QImage& expected = reference(line[j]);
        if (image.copy(cell) != expected)
          QFAIL(qPrintable(
              QString("cell %1 of line %2 ('%3') is not its glyph").arg(j).arg(r).arg(line[j])));
      }
    }
  }

 private slots:
  void initTestCase() {
    Bytes bytes(256);
    for (int i = 0; i < 256; ++i) bytes[size_t(i)] = uint8_t(i);
    allBytes_ =
        QString::fromStdString(dir_.Write("all.wav", List("RIFF", "WAVE", {Chunk("data", bytes)})));
  }

  void everyGlyphInItsCell_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("showHigh");
    // Gives 2 families × 11 heights × 2 showHigh settings, which is 44 rows.
    for (const char* family : {"DejaVu Sans Mono", "Liberation Mono"})
      for (int height : {-9, -10, -11, -12, -13, -14, -15, -16, -17, -20, -21})
        for (bool high : {true, false})
          QTest::addRow("%s %d%s", family, height, high ? " high" : "")
              << QString(family) << height << high;
  }

  void everyGlyphInItsCell() {
    QFETCH(QString, family);
    QFETCH(int, height);
    QFETCH(bool, showHigh);
    QFont font(family);
    // The row fails if the font resolves to another family, so a fallback face cannot pass in its
    // place.
    QCOMPARE(QFontInfo(font).family(), family);  // installed by scripts/setup

    TFrmMain frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.OpenFile(allBytes_);
    QFont chosen = font;
    SetFontHeight(chosen, height);
    frm.ApplyFont(chosen, showHigh);
    const int cw = window_parts::HexView(frm)->cell().charWidth;
    QVERIFY(cw > 0);

    const QPalette& pal = window_parts::HexView(frm)->palette();
    // The reference uses the view's own font, cell size, glyph origin and colours, so a cell
    // matches only if the view drew the same glyph at the same spot.
    GlyphReference reference(window_parts::HexView(frm)->font(),
                             QSize(cw, window_parts::HexView(frm)->cell().lineHeight),
                             QPoint(window_parts::HexView(frm)->cell().glyphLeft,
                                    window_parts::HexView(frm)->cell().baseline),
                             pal.color(QPalette::Text), pal.color(QPalette::Base));
    // Views exactly as wide as 16 and as 5 bytes need, and one pixel short of a cell wider.
    for (int cols : {16, 5}) {
      // For example, cw 7 and 16 columns give 9 + 16 + 74 × 7 = 543. The second width falls one
      // pixel short of room for another cell, so it must still yield the same column count.
      const int needed = 9 + 16 + (10 + 4 * cols) * cw;
      for (int viewWidth : {needed, needed + cw - 1}) {
        SetViewWidth(frm, viewWidth);
        QCOMPARE(window_parts::HexView(frm)->width(), viewWidth);
        // With nothing selected the view shows no dump, so this render is the frame alone.
        window_parts::Tree(frm)->selectionModel()->clear();
        const QImage frameOnly = Render(window_parts::HexView(frm));
        Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
        QCOMPARE(window_parts::HexView(frm)->layout().cols, cols);
        // Page by page through all 256 bytes.
        for (int value = 0;; value = std::min(value + window_parts::HexView(frm)->layout().rows,
                                              window_parts::Bar(frm)->maximum())) {
          window_parts::Bar(frm)->setValue(value);
          CheckPage(frm, frameOnly, reference);
          // A QFAIL inside CheckPage returns only from CheckPage, so the test stops here.
          if (QTest::currentTestFailed()) return;
          if (window_parts::Bar(frm)->isHidden() || value == window_parts::Bar(frm)->maximum())
            break;
        }
      }
    }
  }
};

QTEST_MAIN(DumpPixelsTest)
#include "dump_pixels_test.moc"
