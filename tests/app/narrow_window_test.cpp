// Narrow windows: the tree keeps its width, the view takes the rest, the labels above it
// fold into four rows, and the dump's bytes per line follow the view's width.
#include <QLabel>
#include <QSplitter>
#include <QtTest>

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

  void viewNarrowerThanOneByteKeepsOne() {
    const Bytes file = List("RIFF", "WAVE", {Chunk("data", Bytes(64, 0x41))});
    TFrmMain frm;
    frm.resize(480, 360);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.OpenFile(QString::fromStdString(dir_.Write("short.wav", file)));
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    // The splitter drawn far to the right leaves the view a few dozen pixels.
    window_parts::Part<QSplitter>(frm, "splitter")->setSizes({440, 37});
    QTest::qWait(0);
    QVERIFY(window_parts::HexView(frm)->width() <
            9 + 16 + 14 * window_parts::HexView(frm)->cell().charWidth);
    QCOMPARE(window_parts::HexView(frm)->layout().cols, 1);
    window_parts::Part<QSplitter>(frm, "splitter")->setSizes({192, 285});
    QTest::qWait(0);
    QVERIFY(window_parts::HexView(frm)->layout().cols > 1);
  }
};

QTEST_MAIN(NarrowWindowTest)
#include "narrow_window_test.moc"
