// The dump as a user without a mouse, on a narrow screen or with a screen reader meets it:
// it takes the focus and scrolls by keys, draws nothing under its scroll bar, and reads
// as text.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

#include "app/font_height.h"
#include "gui_support.h"
#include "hexview/hex_view.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;
using window_parts::Bar;
using window_parts::HexView;

class DumpViewTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;
  QString wav_;

  // A window showing the 4096 bytes of the data chunk.
  std::unique_ptr<TFrmMain> ShowData(int width = 800) {
    auto frm = std::make_unique<TFrmMain>();
    frm->resize(width, 480);
    frm->show();
    if (!QTest::qWaitForWindowExposed(frm.get())) qWarning("window not exposed");
    frm->OpenFile(wav_);
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
    return frm;
  }

  // The offset at the start of the first line on screen.
  static qulonglong FirstShown(const TFrmMain& frm) {
    return HexView(frm)->VisibleLines().first().left(8).toULongLong(nullptr, 16);
  }

 private slots:
  void initTestCase() {
    Bytes data(4096);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t('A' + i % 26);
    wav_ =
        QString::fromStdString(dir_.Write("tone.wav", List("RIFF", "WAVE", {Chunk("data", data)})));
  }

  // After the keys have scrolled the dump, the first cursor key starts from the first
  // byte on screen: the view stays where it is (or goes to the end for Ctrl+End), with
  // or without Shift. A cursor scrolled away from starts there again too.
  void firstCursorKeyStartsOnScreen() {
    const struct {
      const char* name;
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      bool toEnd;  // the cursor goes to the last byte
    } cases[] = {
        {"Right", Qt::Key_Right, Qt::NoModifier, false},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, false},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, true},
    };
    for (const auto& c : cases) {
      auto frm = ShowData();
      hexview::HexView* view = HexView(*frm);
      view->setFocus();
      for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_PageDown);
      const qulonglong top = FirstShown(*frm);
      QVERIFY2(top > 0, c.name);
      QTest::keyClick(view, c.key, c.modifiers);
      QVERIFY2(view->selection().active(), c.name);
      const uint64_t dataAt = 8 + 4 + 8;  // the data chunk's first byte in the file
      if (c.toEnd) {
        QCOMPARE(view->selection().cursor(), dataAt + 4095);
      } else {
        QCOMPARE(view->selection().cursor(), dataAt + top);
        QCOMPARE(FirstShown(*frm), top);
      }
    }
    // A cursor left behind by scrolling: Down goes on from the first byte on screen.
    auto frm = ShowData();
    hexview::HexView* view = HexView(*frm);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    Bar(*frm)->setValue(Bar(*frm)->value() + 10);
    const qulonglong top = FirstShown(*frm);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->selection().cursor(), 20 + top + uint64_t(view->layout().cols));
    QCOMPARE(FirstShown(*frm), top);
  }

  // End and Home keep the cursor on its line: End on its last byte, not the next line's
  // first; Shift+End selects to there.
  void endAndHomeStayOnTheLine() {
    auto frm = ShowData();
    hexview::HexView* view = HexView(*frm);
    view->setFocus();
    const uint64_t cols = uint64_t(view->layout().cols);
    const uint64_t lineAt = 20 + cols;  // the second line's first byte in the file
    view->Select(lineAt + 2, 1);
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(view->selection().cursor(), lineAt + cols - 1);
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(view->selection().cursor(), lineAt + cols - 1);
    QTest::keyClick(view, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(view->selection().cursor(), lineAt);
    QCOMPARE(view->selection().length(), cols);
  }

  void focusByTabAndClick() {
    auto frm = ShowData();
    window_parts::Tree(*frm)->setFocus();
    for (int presses = 0; presses < 12 && !HexView(*frm)->hasFocus(); ++presses)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(HexView(*frm)->hasFocus());
    window_parts::Tree(*frm)->setFocus();
    QTest::mouseClick(HexView(*frm), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(HexView(*frm)->hasFocus());
  }

  // Where each key leaves the first line, from a given first line; -1 stands for the last
  // first line and -2 for one page before it.
  void keysScroll_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("up") << 5 << int(Qt::Key_Up) << 4;
    QTest::newRow("up at the top") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("page down") << 0 << int(Qt::Key_PageDown) << 1000;  // one page
    QTest::newRow("page up") << -1 << int(Qt::Key_PageUp) << -2;
    QTest::newRow("end") << 0 << int(Qt::Key_End) << -1;
    QTest::newRow("home") << -1 << int(Qt::Key_Home) << 0;
    QTest::newRow("down at the end") << -1 << int(Qt::Key_Down) << -1;
  }
  void keysScroll() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    auto frm = ShowData();
    QScrollBar* bar = Bar(*frm);
    QVERIFY(!bar->isHidden());
    const int page = HexView(*frm)->layout().rows;
    QVERIFY(page > 1);
    auto line = [&](int at) {
      return at == -1 ? bar->maximum() : at == -2 ? bar->maximum() - page : at == 1000 ? page : at;
    };
    bar->setValue(line(from));
    // Focus by Tab: a click would place the cursor, and keys then move the cursor instead.
    HexView(*frm)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(HexView(*frm), Qt::Key(key));
    QCOMPARE(bar->value(), line(to));
    QCOMPARE(FirstShown(*frm), qulonglong(line(to)) * 16);
  }

  // At a large font one byte per line is wider than a narrow view: the line is cut where
  // the bar begins, and the bar's place stays empty whether the bar shows or not.
  void nothingDrawnUnderTheBar_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("chunkBytes");
    for (int width : {300, 350, 395})
      for (int bytes : {4, 4096}) QTest::addRow("%d px, %d bytes", width, bytes) << width << bytes;
  }
  void nothingDrawnUnderTheBar() {
    QFETCH(int, windowWidth);
    QFETCH(int, chunkBytes);
    const QString path = QString::fromStdString(dir_.Write(
        "narrow.wav", List("RIFF", "WAVE", {Chunk("data", Bytes(size_t(chunkBytes), 'W'))})));
    TFrmMain frm;
    frm.resize(windowWidth, 480);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QFont big = frm.masterFont();
    SetFontHeight(big, -20);
    frm.ApplyFont(big, false);
    frm.OpenFile(path);
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    hexview::HexView* view = HexView(frm);
    QCOMPARE(view->layout().cols, 1);
    QCOMPARE(Bar(frm)->isHidden(), chunkBytes == 4);

    // The dump alone, without the bar drawn over it.
    QImage image(view->size(), QImage::Format_RGB32);
    view->render(&image, {}, {}, QWidget::DrawWindowBackground);
    const QRgb base = view->palette().color(QPalette::Base).rgb();
    const int barLeft = Bar(frm)->geometry().left();
    QVERIFY(barLeft > 0);
    bool inkLeft = false;
    for (int y = 2; y < image.height() - 2; ++y) {
      for (int x = 2; x < barLeft; ++x) inkLeft = inkLeft || image.pixel(x, y) != base;
      for (int x = barLeft; x < image.width() - 2; ++x)
        if (image.pixel(x, y) != base) QFAIL(qPrintable(QString("ink at %1,%2").arg(x).arg(y)));
    }
    QVERIFY(inkLeft);  // the offsets are there
  }

  // A screen reader finds the view by its name and reads the lines on screen.
  void readsAsText() {
    auto frm = ShowData();
    hexview::HexView* view = HexView(*frm);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(view);
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), QString("Hex dump"));
    QVERIFY(reader->state().readOnly);
    QAccessibleTextInterface* text = reader->textInterface();
    QVERIFY(text);
    const QStringList lines = view->VisibleLines();
    QCOMPARE(lines.size(), view->layout().rows);
    QCOMPARE(lines.first(), QString("00000000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 "
                                    "ABCDEFGHIJKLMNOP"));
    QCOMPARE(text->text(0, text->characterCount()), lines.join('\n'));
    QCOMPARE(reader->text(QAccessible::Value), lines.join('\n'));

    // Each character's place is its cell on screen, and back.
    const int stride = int(lines.first().size()) + 1;
    const hexview::CellMetrics& cell = view->cell();
    const QRect second = text->characterRect(stride + 10);  // line 2, the first hex digit
    QCOMPARE(second.topLeft(), view->mapToGlobal(QPoint(hexview::kTextLeft + 10 * cell.charWidth,
                                                        hexview::kTextTop + cell.lineHeight)));
    QCOMPARE(text->offsetAtPoint(second.center()), stride + 10);

    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_End);
    QVERIFY(text->text(0, 8) != QString("00000000"));
    QCOMPARE(text->text(0, 8), view->VisibleLines().first().left(8));
  }
};

QTEST_MAIN(DumpViewTest)
#include "dump_view_test.moc"
