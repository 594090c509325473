// Narrow windows: the tree keeps its width, the view takes the rest, the labels above it
// fold into four rows, and the dump's bytes per line follow the view's width.
#include <QLabel>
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

class NarrowWindowTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;

 private slots:
  void viewTakesWhatTheTreeLeaves_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fileOffset");  // empty: the chunk's own
    QTest::addColumn<bool>("twoRows");
    QTest::newRow("480") << 480 << QString() << true;
    QTest::newRow("480, a ten-digit offset") << 480 << "4294967295" << false;
    QTest::newRow("420") << 420 << QString() << false;
    QTest::newRow("350") << 350 << QString() << false;
    QTest::newRow("350, a ten-digit offset") << 350 << "4294967295" << false;
  }

  void viewTakesWhatTheTreeLeaves() {
    QFETCH(int, width);
    QFETCH(QString, fileOffset);
    QFETCH(bool, twoRows);
    const Bytes file = List("RIFF", "WAVE", {Chunk("data", Bytes(4096, 0x41))});
    TFrmMain frm;
    frm.resize(480, 360);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.OpenFile(QString::fromStdString(dir_.Write("long.wav", file)));
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    if (!fileOffset.isEmpty()) window_parts::Label(frm, "lblFOfs")->setText(fileOffset);
    frm.resize(width, 360);
    QTest::qWait(0);

    QCOMPARE(frm.width(), width);
    QCOMPARE(window_parts::Tree(frm)->width(), 192);
    const int view = width - 192 - window_parts::Part<QSplitter>(frm, "splitter")->handleWidth();
    QCOMPARE(window_parts::Part<QWidget>(frm, "pnlView")->width(), view);
    QCOMPARE(window_parts::HexView(frm)->width(), view);
    // Bytes per line from the view's width alone.
    const int chars = (view - 9 - 16) / window_parts::HexView(frm)->cell().charWidth;
    QCOMPARE(window_parts::HexView(frm)->layout().cols, std::clamp((chars - 10) / 4, 1, 16));
    QVERIFY(window_parts::HexView(frm)->layout().cols < 16);
    // The labels stay whole: in two rows where they fit, in four where they do not.
    QCOMPARE(window_parts::Part<QWidget>(frm, "pnlOfs")->height() == 33, twoRows);
    QCOMPARE(window_parts::Part<QWidget>(frm, "pnlOfs")->height() >= 4 * 16 + 1, !twoRows);
    for (QLabel* label :
         {window_parts::Label(frm, "lblTFOfs"), window_parts::Label(frm, "lblTCOfs"),
          window_parts::Label(frm, "lblTSize"), window_parts::Label(frm, "lblTSub"),
          window_parts::Label(frm, "lblFOfs"), window_parts::Label(frm, "lblCOfs"),
          window_parts::Label(frm, "lblSize"), window_parts::Label(frm, "lblSub")}) {
      QVERIFY2(label->geometry().right() < window_parts::Part<QWidget>(frm, "pnlOfs")->width(),
               qPrintable(label->objectName()));
      QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
               qPrintable(label->objectName()));
    }
  }

  // At any width the dump shows whole bytes, at least one a line with its character:
  // the view keeps the width of that line, and the last character of a line is drawn
  // whole, left of the scroll bar. On pixels, with a large font, from 300 to 400 px.
  void dumpShowsWholeBytesAtAnyWidth() {
    const Bytes file = List("RIFF", "WAVE", {Chunk("data", Bytes(4096, 'M'))});
    TFrmMain frm;
    frm.resize(480, 360);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QFont font("DejaVu Sans Mono");
    SetFontHeight(font, -20);
    frm.ApplyFont(font, false);
    frm.OpenFile(QString::fromStdString(dir_.Write("wide.wav", file)));
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    hexview::HexView* dump = window_parts::HexView(frm);
    const int cw = dump->cell().charWidth;
    const int least = 9 + 16 + 14 * cw;
    for (int width = 300; width <= 400; width += 10) {
      frm.resize(width, 360);
      QTest::qWait(0);
      // The splitter drawn far to the right, as a user may.
      window_parts::Part<QSplitter>(frm, "splitter")->setSizes({frm.width(), 10});
      QTest::qWait(0);
      QVERIFY2(dump->width() >= least, qPrintable(QString::number(dump->width())));
      const int cols = dump->layout().cols;
      QVERIFY(cols >= 1);
      const QImage image = dump->grab().toImage();
      // The cell of the last character of the first line: 'M' has ink in its middle.
      const int left = hexview::kTextLeft + hexview::TextColumn(cols, cols - 1) * cw;
      const QByteArray at = QByteArray::number(width) + " px";
      QVERIFY2(left + cw <= dump->width() - 16 - 2, at);
      bool ink = false;
      const QRgb base = dump->palette().color(QPalette::Base).rgb();
      for (int x = left; x < left + cw; ++x)
        for (int y = hexview::kTextTop; y < hexview::kTextTop + dump->cell().lineHeight; ++y)
          ink = ink || image.pixel(x, y) != base;
      QVERIFY2(ink, at);
    }
  }
};

QTEST_MAIN(NarrowWindowTest)
#include "narrow_window_test.moc"
