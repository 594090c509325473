// What users of desktop programs expect of the window: its title names the open file,
// the wheel scrolls the dump, and the values above it can be selected and copied.
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include "gui_support.h"
#include "hexview/hex_view.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

// Each slot works on the real window, opening the file written once in initTestCase.
class WindowHabitsTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;
  // The path of a RIFF file whose data chunk holds 4096 bytes, enough for the dump to need its
  // scroll bar.
  QString long_;

  static void Wheel(QWidget* widget, int notches) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // One notch is 120 units of angle delta, and a positive value means away from the user. The
    // event goes straight to the widget at its centre.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
  }

 private slots:
  void initTestCase() {
    long_ = QString::fromStdString(
        dir_.Write("tone.wav", List("RIFF", "WAVE", {Chunk("data", Bytes(4096, 0x30))})));
  }

  void titleNamesTheOpenFile() {
    TFrmMain frm;
    frm.show();
    QCOMPARE(frm.windowTitle(), QString("Tavrel"));
    frm.OpenFile(long_);
    QCOMPARE(frm.windowTitle(), QString("tone.wav - Tavrel"));
    const SeenBox box =
        CatchBox([&] { frm.OpenFile(QString::fromStdString(dir_.dir() + "missing.wav")); });
    QVERIFY(box.shown);
    QCOMPARE(frm.windowTitle(), QString("Tavrel"));
    // The file is reopened so the second failure starts from a titled window.
    frm.OpenFile(long_);
    const SeenBox notRiff = CatchBox(
        [&] { frm.OpenFile(QString::fromStdString(dir_.Write("text.wav", Raw("hello world")))); });
    QVERIFY(notRiff.shown);
    QCOMPARE(frm.windowTitle(), QString("Tavrel"));
  }

  void wheelOverTheDumpScrollsIt() {
    TFrmMain frm;
    frm.resize(800, 480);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.OpenFile(long_);
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    QVERIFY(!window_parts::Bar(frm)->isHidden());
    QCOMPARE(window_parts::Bar(frm)->value(), 0);
    Wheel(window_parts::HexView(frm), -1);  // one notch towards the user: down, as over the bar
    // One notch's change to the bar's value is the reference step for the later checks.
    const int step = window_parts::Bar(frm)->value();
    QVERIFY(step > 0);
    window_parts::HexView(frm)->repaint();
    // The first visible line's offset is eight upper-case hex digits of step * 16: for a step of
    // 3, "00000030".
    QCOMPARE(window_parts::HexView(frm)->VisibleLines().first().left(8),
             QString("%1").arg(step * 16, 8, 16, QChar('0')).toUpper());
    Wheel(window_parts::Bar(frm), -1);
    QCOMPARE(window_parts::Bar(frm)->value(), 2 * step);  // the same step as the bar's own
    Wheel(window_parts::HexView(frm), 1);
    QCOMPARE(window_parts::Bar(frm)->value(), step);
  }

  void valuesCanBeSelectedAndCopied() {
    TFrmMain frm;
    frm.resize(800, 480);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.OpenFile(long_);
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    for (QLabel* value :
         {window_parts::Label(frm, "lblFOfs"), window_parts::Label(frm, "lblCOfs"),
          window_parts::Label(frm, "lblSize"), window_parts::Label(frm, "lblSub")}) {
      QVERIFY(value->textInteractionFlags() & Qt::TextSelectableByMouse);
      // Clearing first means the compare after Ctrl+C sees only this label's copy.
      QGuiApplication::clipboard()->clear();
      // A click gives the value the focus, Ctrl+A selects it whole, Ctrl+C copies it.
      QTest::mouseClick(value, Qt::LeftButton, {}, QPoint(1, value->height() / 2));
      QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(value->selectedText(), value->text());
      QTest::keyClick(value, Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(QGuiApplication::clipboard()->text(), value->text());
    }
    // The clipboard keeps the last label's text, lblSub, which reads "n/a" for the data chunk.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("n/a"));
  }
};

QTEST_MAIN(WindowHabitsTest)
#include "window_habits_test.moc"
