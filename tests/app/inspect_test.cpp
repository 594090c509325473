// Selecting chunks in the real window: labels, list summaries, field lists and the dump.
#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

#include "gui_support.h"
#include "hexview/hex_view.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;
using namespace std::literals;

namespace {

Bytes Fmt() {
  // A 16-byte PCM format: tag 1, 2 channels and 44100 Hz. The byte rate is 44100 * 4 = 176400 and
  // the block align is 2 channels * 2 bytes = 4, at 16 bits.
  return Cat({Le16(1), Le16(2), Le32(44100), Le32(176400), Le16(4), Le16(16)});
}

Bytes Wav() {
  // Layout: RIFF header at 0, fmt at 12, data at 36 with its body at 44 to 144, and LIST at 144.
  // INAM sits at 156 with 9 bytes padded to 10, so the stored RIFF size is 4 + 24 + 108 + 30 =
  // 166.
  return List("RIFF", "WAVE",
              {Chunk("fmt ", Fmt()), Chunk("data", Bytes(100, 0x41)),
               List("LIST", "INFO", {Chunk("INAM", Raw("Take one\0"sv))})});
}

QStringList Labels(const TFrmMain& frm) {
  // The four labels lblFOfs, lblCOfs, lblSize and lblSub, in that order.
  return {window_parts::Label(frm, "lblFOfs")->text(), window_parts::Label(frm, "lblCOfs")->text(),
          window_parts::Label(frm, "lblSize")->text(), window_parts::Label(frm, "lblSub")->text()};
}

QStringList Items(const TFrmMain& frm) {
  // One "name=value" line per field row. FieldText also reads rows the view has not fetched yet,
  // so every field counts.
  QStringList out;
  for (int i = 0; i < FieldCount(frm); ++i)
    out << FieldText(frm, i, 0) + "=" + FieldText(frm, i, 1);
  return out;
}

QStringList Painted(TFrmMain& frm) {
  // Paints at once, so VisibleLines reflects the current selection and scroll position.
  window_parts::HexView(frm)->repaint();
  return window_parts::HexView(frm)->VisibleLines();
}

}  // namespace

class InspectTest : public QObject {
  Q_OBJECT

 private:
  // Holds the description files and every file the tests open, all in one directory.
  TempDir dir_;
  QString wav_;

 private slots:
  // Runs once before all tests. Each line after a description's title pairs a chunk id or field
  // type with a caption by a tab. The fmt fields follow the layout built by Fmt.
  void initTestCase() {
    dir_.Write("wave.rld",
               "WAVE audio\nfmt \tFormat\nu16\tFormat tag\nu16\tChannels\nu32\tSample rate\n"
               "u32\tByte rate\nu16\tBlock align\nu16\tBits per sample\n");
    dir_.Write("info.rld", "INFO metadata\nINAM\tName\na\tText\n");
    wav_ = QString::fromStdString(dir_.Write("take.wav", Wav()));
  }

  void openingLoadsEachListTypeOnce() {
    auto frm = OpenShown(wav_);
    // One lookup each for WAVE and INFO, however often the window needs them.
    QCOMPARE(frm->document()->tables().numListDefs, 2u);
    QCOMPARE(frm->document()->tables().numChunkDefs, 2u);
  }

  void rootShowsTheListSummary() {
    auto frm = OpenShown(wav_);
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)"}));
    // The stored 166 less the 4-byte form type gives 162; the root has three children. A top-level
    // node has no parent offset, hence n/a.
    QCOMPARE(Labels(*frm), QStringList({"0", "n/a", "162", "3"}));
    QVERIFY(!window_parts::ChkView(*frm)->isHidden());
    QVERIFY(window_parts::HexView(*frm)->isHidden());
    QCOMPARE(ListTitle(*frm), QString("WAVE audio"));
    QCOMPARE(FieldCount(*frm), 0);
  }

  void describedChunkShowsItsFields() {
    auto frm = OpenShown(wav_);
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "fmt "}));
    // A chunk has no sub-items, hence n/a in the last label.
    QCOMPARE(Labels(*frm), QStringList({"12", "0", "16", "n/a"}));
    QCOMPARE(ListTitle(*frm), QString("Format"));
    QCOMPARE(Items(*frm), QStringList({"Format tag=1", "Channels=2", "Sample rate=44100",
                                       "Byte rate=176400", "Block align=4", "Bits per sample=16"}));
    // The bar belongs to the dump, which is hidden while the field list is shown.
    QVERIFY(window_parts::Bar(*frm)->isHidden());
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "LIST(INFO)", "INAM"}));
    // 12 + 24 + 108 + 12 = 156, counting the LIST header with its type. The size is 9 as stored,
    // without the pad byte.
    QCOMPARE(Labels(*frm), QStringList({"156", "0", "9", "n/a"}));
    QCOMPARE(Items(*frm), QStringList({"Text=Take one"}));
  }

  void otherChunkShowsTheDump() {
    auto frm = OpenShown(wav_);
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
    // The second label is the offset inside the parent's content: 36 - 12 = 24.
    QCOMPARE(Labels(*frm), QStringList({"36", "24", "100", "n/a"}));
    QVERIFY(window_parts::ChkView(*frm)->isHidden());
    QVERIFY(!window_parts::HexView(*frm)->isHidden());
    // 800 pixels of width give sixteen bytes per line.
    QCOMPARE(window_parts::HexView(*frm)->layout().cols, 16);
    const QStringList lines = Painted(*frm);
    // 100 bytes at 16 a line give six full lines and one line of 4 bytes.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], "00000000  " + QString("41 ").repeated(16) + QString(16, 'A'));
    // The last line has four "41 " entries and 12 * 3 = 36 spaces for the missing bytes. The text
    // column holds AAAA padded with 12 spaces.
    QCOMPARE(lines[6], "00000060  41 41 41 41 " + QString(36, ' ') + "AAAA" + QString(12, ' '));
  }

  void hexViewShowsDescribedChunksAsDump() {
    auto frm = OpenShown(wav_);
    const QModelIndex fmt = Node(frm->model(), {"RIFF(WAVE)", "fmt "});
    Select(*frm, fmt);
    window_parts::Action(*frm, "itmHex")->trigger();
    QVERIFY(window_parts::Action(*frm, "itmHex")->isChecked());
    QVERIFY(!window_parts::HexView(*frm)->isHidden());
    // Multi-byte values appear little-endian: 44100 is 0xAC44, shown as 44 AC 00 00. 0x44 is the
    // only printable byte, shown as D.
    QCOMPARE(Painted(*frm).first(), QString("00000000  01 00 02 00 44 AC 00 00 10 B1 02 00 04 "
                                            "00 10 00 ....D...........")
                                        .replace("D", QString(QChar(0x44))));
    // Lists keep their summary in Hex View.
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "LIST(INFO)"}));
    QCOMPARE(ListTitle(*frm), QString("INFO metadata"));
    QVERIFY(!window_parts::ChkView(*frm)->isHidden());
    // Switches Hex View off before selecting fmt again, so the field list returns.
    window_parts::Action(*frm, "itmHex")->trigger();
    Select(*frm, fmt);
    QVERIFY(!window_parts::ChkView(*frm)->isHidden());
  }

  void spaceTogglesHexViewFromTheTreeAndTheList() {
    auto frm = OpenShown(wav_);
    const QModelIndex fmt = Node(frm->model(), {"RIFF(WAVE)", "fmt "});
    Select(*frm, fmt);
    window_parts::Tree(*frm)->setFocus();
    // Space toggles Hex View without moving the selection.
    QTest::keyClick(window_parts::Tree(*frm), Qt::Key_Space);
    QVERIFY(window_parts::Action(*frm, "itmHex")->isChecked());
    QVERIFY(!window_parts::HexView(*frm)->isHidden());
    QCOMPARE(frm->SelectedNode(), fmt);
    QTest::keyClick(window_parts::Tree(*frm), Qt::Key_Space);
    QVERIFY(!window_parts::Action(*frm, "itmHex")->isChecked());
    // From the field list, shown and focused, Space toggles too.
    QVERIFY(window_parts::ChkView(*frm)->isVisible());
    window_parts::ChkView(*frm)->setFocus();
    QVERIFY(window_parts::ChkView(*frm)->hasFocus());
    QTest::keyClick(window_parts::ChkView(*frm), Qt::Key_Space);
    QVERIFY(window_parts::Action(*frm, "itmHex")->isChecked());
    QVERIFY(!window_parts::HexView(*frm)->isHidden());
    QCOMPARE(frm->SelectedNode(), fmt);
  }

  void hexCommandWithoutFileOnlyToggles() {
    TFrmMain frm;
    frm.show();
    window_parts::Action(frm, "itmHex")->trigger();
    QVERIFY(window_parts::Action(frm, "itmHex")->isChecked());
    // With no file open there is nothing to summarise, so the field list is hidden and the labels
    // stay empty.
    QVERIFY(window_parts::ChkView(frm)->isHidden());
    QVERIFY(window_parts::Label(frm, "lblFOfs")->text().isEmpty());
  }

  void rightClickShowsTheNodeInTheOtherMode() {
    auto frm = OpenShown(wav_);
    const QModelIndex root = Node(frm->model(), {"RIFF(WAVE)"});
    window_parts::Tree(*frm)->expand(root);
    const QModelIndex fmt = Node(frm->model(), {"RIFF(WAVE)", "fmt "});
    // The centre of the row's rectangle, in viewport coordinates.
    const QPoint at = window_parts::Tree(*frm)->visualRect(fmt).center();
    // Clicks go to the viewport, where the tree receives its mouse events.
    QTest::mouseClick(window_parts::Tree(*frm)->viewport(), Qt::RightButton, {}, at);
    QVERIFY(window_parts::Action(*frm, "itmHex")->isChecked());
    QCOMPARE(frm->SelectedNode(), fmt);
    QVERIFY(!window_parts::HexView(*frm)->isHidden());
    QTest::mouseClick(window_parts::Tree(*frm)->viewport(), Qt::RightButton, {}, at);
    QVERIFY(!window_parts::Action(*frm, "itmHex")->isChecked());
    QVERIFY(!window_parts::ChkView(*frm)->isHidden());
    // Right click on empty space: the mode toggles, the view stays.
    QTest::mouseClick(window_parts::Tree(*frm)->viewport(), Qt::RightButton, {},
                      QPoint(5, window_parts::Tree(*frm)->viewport()->height() - 3));
    QVERIFY(window_parts::Action(*frm, "itmHex")->isChecked());
    QVERIFY(!window_parts::ChkView(*frm)->isHidden());
  }

  void pressOnExpandButtonOnlyExpands() {
    auto frm = OpenShown(wav_);
    const QModelIndex root = Node(frm->model(), {"RIFF(WAVE)"});
    const QRect row = window_parts::Tree(*frm)->visualRect(root);
    // Half an indentation to the left of the row lies the branch indicator, the expand button.
    const QPoint button(row.left() - window_parts::Tree(*frm)->indentation() / 2, row.center().y());
    QTest::mouseClick(window_parts::Tree(*frm)->viewport(), Qt::RightButton, {}, button);
    QVERIFY(!window_parts::Action(*frm, "itmHex")->isChecked());
    QVERIFY(!frm->SelectedNode().isValid());
    QVERIFY(window_parts::Tree(*frm)->isExpanded(root));  // the tree expands, as it does by itself
    QTest::mouseClick(window_parts::Tree(*frm)->viewport(), Qt::LeftButton, {}, button);
    QVERIFY(!window_parts::Action(*frm, "itmHex")->isChecked());
    QVERIFY(!frm->SelectedNode().isValid());
    QVERIFY(!window_parts::Tree(*frm)->isExpanded(root));
  }

  void errorNodeShowsTheRiffHeader() {
    // The stored RIFF size, 4 + 24 + 8 = 36, claims a further chunk header, but only two bytes
    // follow. The tree therefore ends with an Error node.
    const Bytes broken = Cat({List("RIFF", "WAVE", {Chunk("fmt ", Fmt())}, 4 + 24 + 8), Raw("da")});
    auto frm = OpenShown(QString::fromStdString(dir_.Write("broken.wav", broken)));
    QCOMPARE(TreeLines(frm->model()), QString("RIFF(WAVE)@0\n  fmt @12\nError@0\n"));
    // Row 1 at top level is the Error node; it shows the RIFF header's values, with 36 - 4 = 32 as
    // the size.
    Select(*frm, frm->model()->index(1, 0));
    QCOMPARE(Labels(*frm), QStringList({"0", "n/a", "32", "0"}));
    QCOMPARE(ListTitle(*frm), QString("WAVE audio"));
  }

  void unknownListAndNegativeSizes() {
    const Bytes odd = List("RIFF", "ABCD", {Chunk("LIST", Raw("zzzz"), 0, false)});
    auto frm = OpenShown(QString::fromStdString(dir_.Write("odd.riff", odd)));
    QCOMPARE(TreeLines(frm->model()), QString("RIFF(ABCD)@0\n  LIST(zzzz)@12\nError@0\n"));
    Select(*frm, Node(frm->model(), {"RIFF(ABCD)"}));
    QCOMPARE(ListTitle(*frm), QString("unknown"));
    Select(*frm, Node(frm->model(), {"RIFF(ABCD)", "LIST(zzzz)"}));
    // -4 is the stored size less the 4-byte type. The label shows it signed rather than wrapped.
    QCOMPARE(Labels(*frm), QStringList({"12", "0", "-4", "0"}));

    const Bytes big = List("RIFF", "WAVE", {Chunk("big ", {}, 0x80000000u, false)}, 0x8000000C);
    frm->OpenFile(QString::fromStdString(dir_.Write("big.wav", big)));
    QCOMPARE(TreeLines(frm->model()), QString("RIFF(WAVE)@0\n  big @12\n"));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)"}));
    // 0x8000000C is 2147483660; less 4 this gives 2147483656. The file holds only the 8-byte
    // header of big after the type.
    QCOMPARE(Labels(*frm), QStringList({"0", "n/a", "2147483656 (8 in the file)", "1"}));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "big "}));
    // 2 GiB as stored, not negative; the file holds none of it.
    QCOMPARE(Labels(*frm), QStringList({"12", "0", "2147483648 (0 in the file)", "n/a"}));
    // The dump ends where the file does instead of scrolling through 2 GiB of blank lines.
    QCOMPARE(Painted(*frm), QStringList({"-- end of file --"}));
    QVERIFY(window_parts::Bar(*frm)->isHidden());
  }

  void scrollingRedrawsAndReturnsToTheStart() {
    const Bytes file = List("RIFF", "WAVE", {Chunk("data", Bytes(4096, 0x30))});
    auto frm = OpenShown(QString::fromStdString(dir_.Write("long.wav", file)));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
    QVERIFY(!window_parts::Bar(*frm)->isHidden());
    QVERIFY(window_parts::Bar(*frm)->isEnabled());
    const int rows = window_parts::HexView(*frm)->layout().rows;
    // 4096 bytes at 16 a line make 256 lines, so the last scroll position leaves `rows` lines to
    // show.
    QCOMPARE(window_parts::Bar(*frm)->maximum(), 4096 / 16 - rows);
    QCOMPARE(window_parts::Bar(*frm)->pageStep(), rows);
    window_parts::Bar(*frm)->setValue(window_parts::Bar(*frm)->maximum());
    const QStringList last = Painted(*frm);
    QCOMPARE(last.size(), rows);
    // The last line starts at 4096 - 16 = 4080, which is 0xFF0.
    QCOMPARE(last.last().left(8), QString("00000FF0"));
    // Hex View twice: the dump starts again at its first line.
    window_parts::Action(*frm, "itmHex")->trigger();
    window_parts::Action(*frm, "itmHex")->trigger();
    // Switching Hex View off and on again resets the scroll position to the start.
    QCOMPARE(window_parts::Bar(*frm)->value(), 0);
    QCOMPARE(Painted(*frm).first().left(8), QString("00000000"));
    // A chunk that fits hides the bar.
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)"}));
    QVERIFY(window_parts::Bar(*frm)->isHidden());
  }

  void resizingKeepsTheFirstByte() {
    const Bytes file = List("RIFF", "WAVE", {Chunk("data", Bytes(4096, 0x30))});
    auto frm = OpenShown(QString::fromStdString(dir_.Write("long.wav", file)));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
    window_parts::Bar(*frm)->setValue(10);  // first byte 160
    frm->resize(420, 480);
    // Lets the resize be processed before the layout is read.
    QTest::qWait(0);
    const int cols = window_parts::HexView(*frm)->layout().cols;
    QVERIFY(cols < 16);
    // The line holding byte 160 stays first: with 8 columns the value becomes 160 / 8 = 20,
    // rounded down when columns do not divide 160.
    QCOMPARE(window_parts::Bar(*frm)->value(), 160 / cols);
  }

  void focusingTheTreeShowsNothing() {
    auto frm = OpenShown(wav_);
    frm->activateWindow();
    window_parts::ChkView(*frm)->setFocus();
    // Focus by Tab alone must not select the current row or fill the labels.
    window_parts::Tree(*frm)->setFocus(Qt::TabFocusReason);
    QTest::qWait(0);
    QVERIFY(!frm->SelectedNode().isValid());
    QVERIFY(window_parts::Label(*frm, "lblFOfs")->text().isEmpty());
    QTest::keyClick(window_parts::Tree(*frm), Qt::Key_Down);  // the keyboard selects as it moves
    QVERIFY(frm->SelectedNode().isValid());
    QVERIFY(!window_parts::Label(*frm, "lblFOfs")->text().isEmpty());
  }

  void noSelectionPaintsOnlyTheFrame() {
    auto frm = OpenShown(wav_);
    QVERIFY(Painted(*frm).isEmpty());
    const QPalette& pal = window_parts::HexView(*frm)->palette();
    QImage image(window_parts::HexView(*frm)->size(), QImage::Format_RGB32);
    // Prefilled with Base, so any pixel the widget leaves unpainted also reads as Base.
    image.fill(pal.color(QPalette::Base));
    window_parts::HexView(*frm)->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const int w = image.width(), h = image.height();
    // A sunken frame two pixels wide: in each ring the right-hand line owns the top-right
    // corner, the bottom line the bottom-left one; inside it, nothing.
    auto expected = [&](int x, int y) -> QPalette::ColorRole {
      // Checks run from the outer ring inward, and right and bottom come first. So (w-1, 0) is
      // Light, and (0, h-1) is Light too.
      if (x == w - 1 || y == h - 1) return QPalette::Light;
      if (x == 0 || y == 0) return QPalette::Dark;
      if (x == w - 2 || y == h - 2) return QPalette::Midlight;
      if (x == 1 || y == 1) return QPalette::Shadow;
      return QPalette::Base;
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (image.pixel(x, y) != pal.color(expected(x, y)).rgb())
          QFAIL(qPrintable(QString("pixel %1,%2 of %5x%6 is %3, not role %4 %7")
                               .arg(x)
                               .arg(y)
                               .arg(image.pixelColor(x, y).name())
                               .arg(int(expected(x, y)))
                               .arg(w)
                               .arg(h)
                               .arg(pal.color(expected(x, y)).name())));
  }
};

// QTEST_MAIN creates the QApplication and runs the slots in declaration order.
QTEST_MAIN(InspectTest)
#include "inspect_test.moc"
