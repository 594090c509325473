// Find, Go to, selecting and copying dump bytes, saving chunk data, Recent Files, Reload,
// the changed-file notice, the Open dialog's folder and filters, the splitter's width and
// the tree's bounded type-to-search: each on the real window.
#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/chunk_tree_model.h"
#include "app/chunk_tree_view.h"
#include "gui_support.h"
#include "hexview/hex_view.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
using namespace gui_support;
using namespace window_parts;

namespace {

// RIFF(WAVE)@0 { fmt @12 (16 bytes), LIST(INFO)@36 { ISFT@48 "Tavrel\0\0" },
// data@64 (40 bytes: 0..39), data@112 (4 bytes "ABCD") }
Bytes Wave() {
  Bytes data(40);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i);
  return List("RIFF", "WAVE",
              {Chunk("fmt ", Bytes(16, 0x11)),
               List("LIST", "INFO", {Chunk("ISFT", Bytes{'T', 'a', 'v', 'r', 'e', 'l', 0, 0})}),
               Chunk("data", data), Chunk("data", Raw("ABCD"))});
}

void WaitForJob(TFrmMain& frm) {
  QTRY_VERIFY_WITH_TIMEOUT(!frm.Busy(), 20000);
}

QString StatusWork(const TFrmMain& frm) {
  return Label(frm, "statusWork")->text();
}

QString StatusValues(const TFrmMain& frm) {
  return Label(frm, "statusValues")->text();
}

// A row of View > Values, by its type's name.
QString Value(const TFrmMain& frm, const QString& name) {
  const auto* table = Part<QTableWidget>(frm, "tblValues");
  for (int r = 0; r < table->rowCount(); ++r)
    if (table->item(r, 0)->text() == name) return table->item(r, 1)->text();
  return "(no row " + name + ")";
}

// The dump's selection: its first byte and its length (0: none).
uint64_t SelFirst(const TFrmMain& frm) {
  return HexView(frm)->selection().active() ? HexView(frm)->selection().first() : 0;
}
uint64_t SelLength(const TFrmMain& frm) {
  return HexView(frm)->selection().length();
}

template <typename T>
T* Named(const TFrmMain& frm, const char* name) {
  return Part<T>(frm, name);
}

QString SelectedText(const TFrmMain& frm) {
  return frm.SelectedNode().data().toString();
}

uint64_t SelectedOffset(const TFrmMain& frm) {
  return frm.SelectedNode().data(Qt::UserRole).toULongLong();
}

void ResetSettings() {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Norquin", "Tavrel");
  store.clear();
  store.sync();
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The centre of the cell of byte `index` of dump line `row`, in its hex digits or its
// character.
QPoint CellOf(const TFrmMain& frm, int row, int index, bool character = false) {
  const hexview::HexView* dump = HexView(frm);
  const int column = character ? 10 + 3 * dump->layout().cols + index : 10 + 3 * index;
  return {hexview::kTextLeft + column * dump->cell().charWidth + dump->cell().charWidth / 2,
          hexview::kTextTop + row * dump->cell().lineHeight + dump->cell().lineHeight / 2};
}

}  // namespace

class WorkTest : public QObject {
  Q_OBJECT

  TempDir dir_;
  QString wave_;

 private slots:
  void initTestCase() {
    ResetSettings();
    wave_ = QString::fromStdString(dir_.Write("take.wav", Wave()));
    // Beside the files: ISFT described, under a name that no node text holds.
    dir_.Write("info.rld", std::string("Info list\n\nISFT\tSoftware name\na\tText\n"));
  }

  void findByIdStepsForwardAndBackWithF3() {
    auto frm = OpenShown(wave_);
    Tree(*frm)->setFocus();
    QVERIFY(frm->StartFind(FindKind::kId, "data", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(SelectedText(*frm), QString("data"));
    QCOMPARE(SelectedOffset(*frm), 64u);
    QTest::keyClick(Tree(*frm), Qt::Key_F3);
    WaitForJob(*frm);
    QCOMPARE(SelectedOffset(*frm), 112u);
    QCOMPARE(StatusWork(*frm), QString("Found: data"));
    QTest::keyClick(Tree(*frm), Qt::Key_F3);  // round to the first again, and says so
    WaitForJob(*frm);
    QCOMPARE(SelectedOffset(*frm), 64u);
    QCOMPARE(StatusWork(*frm), QString("Found: data (went on from the start of the file)"));
    QTest::keyClick(Tree(*frm), Qt::Key_F3, Qt::ShiftModifier);
    WaitForJob(*frm);
    QCOMPARE(SelectedOffset(*frm), 112u);
    QCOMPARE(StatusWork(*frm), QString("Found: data (went on from the end of the file)"));
    // A list type, and an id that is not there.
    QVERIFY(frm->StartFind(FindKind::kId, "INFO", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(SelectedText(*frm), QString("LIST(INFO)"));
    QVERIFY(frm->StartFind(FindKind::kId, "JUNK", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(StatusWork(*frm), QString("Not found: JUNK"));
    QCOMPARE(SelectedText(*frm), QString("LIST(INFO)"));
  }

  // Ctrl+F puts the typing into "Find what", its last text selected, each time the
  // dialog opens; Enter with nothing typed says so and keeps the dialog open.
  void findTakesTheTypingAndSaysWhatIsMissing() {
    auto frm = OpenShown(wave_);
    auto* dialog = Named<QDialog>(*frm, "dlgFind");
    auto* edit = Named<QLineEdit>(*frm, "edtFind");
    QString focused;
    bool selectedAll = false, missingShown = false, stayedOpen = false;
    QTimer::singleShot(50, [&] {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
      focused = target->objectName();
      QTest::keyClicks(target, "data");
      QTest::keyClick(target, Qt::Key_Return);
    });
    QTest::keyClick(Tree(*frm), Qt::Key_F, Qt::ControlModifier);
    WaitForJob(*frm);
    QCOMPARE(focused, QString("edtFind"));
    QCOMPARE(SelectedOffset(*frm), 64u);
    // Again, after the focus was left on the Find button: back in the field, selected.
    edit->setFocus();
    QTimer::singleShot(50, [&] {
      focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
      selectedAll = edit->selectedText() == "data";
      edit->clear();
      QTest::keyClick(edit, Qt::Key_Return);
      missingShown = Named<QLabel>(*frm, "lblFindMissing")->isVisible();
      stayedOpen = dialog->isVisible();
      dialog->reject();
    });
    Named<QAction>(*frm, "itmFind")->trigger();
    QCOMPARE(focused, QString("edtFind"));
    QVERIFY(selectedAll);
    QVERIFY(missingShown);
    QVERIFY(stayedOpen);
  }

  // Ctrl+G puts the typing into the offset field, the offset typed last selected.
  void goToTakesTheTyping() {
    auto frm = OpenShown(wave_);
    for (const QString& typed : {QString("0x48"), QString("100")}) {
      QString focused, selected;
      QTimer::singleShot(50, [&] {
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        focused = edit ? "line edit" : "something else";
        selected = edit ? edit->selectedText() : QString();
        if (edit) {
          QTest::keyClicks(edit, typed);
          QTest::keyClick(edit, Qt::Key_Return);
        }
      });
      Named<QAction>(*frm, "itmGoTo")->trigger();
      QCOMPARE(focused, QString("line edit"));
      QCOMPARE(selected, typed == "100" ? QString("0x48") : QString());
      QCOMPARE(SelFirst(*frm), typed == "100" ? 100u : 72u);
    }
  }

  // A line on work done names it once ("1 byte", not "1 bytes") and goes with the file.
  void workMessagesCountRightAndGoWithTheFile() {
    auto frm = OpenShown(wave_);
    QVERIFY(frm->GoToOffset(72));
    QCOMPARE(StatusValues(*frm), QString("Cursor at 72 (0x48), 1 byte selected"));
    Named<QAction>(*frm, "itmCopyHex")->trigger();
    QCOMPARE(StatusWork(*frm), QString("Copied 1 byte."));
    frm->OpenFile(wave_);
    QCOMPARE(StatusWork(*frm), QString());
  }

  // Bytes found in a described chunk show its dump for that chunk only: another chunk,
  // and the same one again, show their fields; Space goes back to them at once.
  void hexViewForBytesFoundLastsForThatChunk() {
    auto frm = OpenShown(wave_);
    auto* hex = Named<QAction>(*frm, "itmHex");
    QVERIFY(frm->StartFind(FindKind::kTextBytes, "Tavrel", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(SelectedText(*frm), QString("ISFT"));
    QVERIFY(HexView(*frm)->isVisible());
    QVERIFY(!hex->isChecked());
    const QModelIndex isft = frm->SelectedNode();
    Tree(*frm)->setCurrentIndex(Node(frm->model(), {"RIFF(WAVE)", "fmt "}));
    Tree(*frm)->setCurrentIndex(isft);
    QVERIFY(ChkView(*frm)->isVisible());
    QVERIFY(!HexView(*frm)->isVisible());
    QVERIFY(frm->StartFind(FindKind::kTextBytes, "Tavrel", search::Direction::kForward));
    WaitForJob(*frm);
    QVERIFY(HexView(*frm)->isVisible());
    hex->trigger();
    QVERIFY(ChkView(*frm)->isVisible());
    QVERIFY(!hex->isChecked());
  }

  void findByTextReachesDescriptionNames() {
    auto frm = OpenShown(wave_);
    // "Software" is the INFO description's name of ISFT, not in any node text.
    QVERIFY(frm->StartFind(FindKind::kText, "software", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(SelectedText(*frm), QString("ISFT"));
  }

  void findBytesSelectsThemInTheDump() {
    auto frm = OpenShown(wave_);
    QVERIFY(frm->StartFind(FindKind::kHexBytes, "0E 0F 10", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(SelectedOffset(*frm), 64u);
    QCOMPARE(SelFirst(*frm), 72u + 14);
    QCOMPARE(SelLength(*frm), 3u);
    QCOMPARE(StatusValues(*frm), QString("Cursor at 86 (0x56), 3 bytes selected"));
    // As text: the second data chunk.
    QVERIFY(frm->StartFind(FindKind::kTextBytes, "BC", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(SelectedOffset(*frm), 112u);
    QCOMPARE(SelFirst(*frm), 121u);
    // A match inside a described chunk shows its dump.
    QVERIFY(frm->StartFind(FindKind::kTextBytes, "Tavrel", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(SelectedText(*frm), QString("ISFT"));
    QVERIFY(HexView(*frm)->isVisible());
    QCOMPARE(SelFirst(*frm), 56u);
    QVERIFY(!frm->StartFind(FindKind::kHexBytes, "0E 0", search::Direction::kForward));
  }

  // View > Values: the bytes at the cursor in either byte order, the selection's place,
  // every row copied as "name = value"; it follows the cursor and is remembered.
  void valuesPaneReadsAtTheCursor() {
    auto frm = OpenShown(wave_);
    Named<QAction>(*frm, "itmValues")->setChecked(true);
    QVERIFY(Part<QWidget>(*frm, "dockValues")->isVisible());
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
    frm->SelectDumpBytes(73, 4);  // 01 02 03 04, the cursor on the first
    QCOMPARE(Value(*frm, "u32"), QString("67305985"));
    QCOMPARE(Value(*frm, "Selection start"), QString("73 (0x49)"));
    QCOMPARE(Value(*frm, "Selection length"), QString("4"));
    QCOMPARE(Value(*frm, "Selection end"), QString("76 (0x4C)"));
    QCOMPARE(Value(*frm, "u64"), QString("578437695752307201"));
    Part<QCheckBox>(*frm, "chkBigEndian")->setChecked(true);
    QCOMPARE(Value(*frm, "u32"), QString("16909060"));
    QTest::keyClick(HexView(*frm), Qt::Key_Right);
    QCOMPARE(Value(*frm, "Cursor"), QString("74 (0x4A)"));
    QCOMPARE(Value(*frm, "u16"), QString("515"));
    auto* table = Part<QTableWidget>(*frm, "tblValues");
    table->selectRow(2);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("u16 = 515"));
    frm->close();
    TFrmMain again;
    QVERIFY(Part<QAction>(again, "itmValues")->isChecked());
    QVERIFY(Part<QCheckBox>(again, "chkBigEndian")->isChecked());
    Part<QAction>(again, "itmValues")->setChecked(false);
    Part<QCheckBox>(again, "chkBigEndian")->setChecked(false);
    again.close();
  }

  // F3 after bytes found goes on to the next match, never stays on the one found; the
  // values at a cursor on a chunk's last byte read that byte alone, not the next chunk's.
  void findNextBytesMovesOnAndValuesStopAtTheChunk() {
    auto frm = OpenShown(wave_);
    QVERIFY(frm->StartFind(FindKind::kHexBytes, "11 11", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(SelFirst(*frm), 20u);
    for (const uint64_t next : {21u, 22u, 23u}) {
      QTest::keyClick(HexView(*frm), Qt::Key_F3);
      WaitForJob(*frm);
      QCOMPARE(SelFirst(*frm), next);
    }
    Named<QAction>(*frm, "itmValues")->setChecked(true);
    QVERIFY(frm->GoToOffset(111));  // the first data chunk's last byte (39)
    QCOMPARE(Value(*frm, "u8"), QString("39"));
    QCOMPARE(Value(*frm, "u16"), QString("n/a"));
    QCOMPARE(Value(*frm, "Latin-1"), QString("\"'\""));
    Named<QAction>(*frm, "itmValues")->setChecked(false);
  }

  void escapeCancelsALongSearchWhileTheWindowAnswers() {
    // 6 GiB, sparse: a search reads zeros for a second or more.
    const std::string big = dir_.dir() + "big.wav";
    {
      std::ofstream out(big, std::ios::binary);
      const Bytes head =
          Cat({Raw("RIFF"), Le32(0xFFFFFFF0u), Raw("WAVE"), Raw("data"), Le32(0xFFFFFFE4u)});
      out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    }
    std::filesystem::resize_file(big, uint64_t(6) << 30);
    auto frm = OpenShown(QString::fromStdString(big));
    QVERIFY(
        frm->StartFind(FindKind::kTextBytes, "not in a sparse file", search::Direction::kForward));
    QTest::qWait(50);
    QVERIFY(frm->Busy());
    QVERIFY(StatusWork(*frm).startsWith("Searching"));
    QTest::keyClick(frm.get(), Qt::Key_Escape);
    WaitForJob(*frm);
    QCOMPARE(StatusWork(*frm), QString("Search cancelled."));
    frm.reset();
    std::filesystem::remove(big);
  }

  void goToSelectsTheInnermostChunkAndTheByte() {
    auto frm = OpenShown(wave_);
    QVERIFY(frm->GoToOffset(100));
    QCOMPARE(SelectedOffset(*frm), 64u);
    QCOMPARE(SelFirst(*frm), 100u);
    QCOMPARE(SelLength(*frm), 1u);
    QVERIFY(frm->GoToOffset(0x31));  // inside ISFT's header: the chunk, no byte
    QCOMPARE(SelectedText(*frm), QString("ISFT"));
    QCOMPARE(SelLength(*frm), 0u);
    const SeenBox outside = CatchBox([&] { QVERIFY(!frm->GoToOffset(124)); });
    QCOMPARE(outside.text,
             QString("Offset 124 (0x7C) is outside the file, which is 124 bytes long."));
    QCOMPARE(SelectedText(*frm), QString("ISFT"));
  }

  void goToScrollsALongDumpToTheByte() {
    const QString path = QString::fromStdString(
        dir_.Write("long.wav", List("RIFF", "WAVE", {Chunk("data", Bytes(100000, 7))})));
    auto frm = OpenShown(path);
    QVERIFY(frm->GoToOffset(20 + 90000));
    const uint64_t line = 90000 / uint64_t(HexView(*frm)->layout().cols);
    QVERIFY(HexView(*frm)->layout().firstLine <= line &&
            line < HexView(*frm)->layout().firstLine + uint64_t(HexView(*frm)->layout().rows));
    QVERIFY(HexView(*frm)->VisibleLines().join('\n').contains(
        QString("%1")
            .arg(90000 - 90000 % HexView(*frm)->layout().cols, 8, 16, QChar('0'))
            .toUpper()));
  }

  void mouseAndKeysSelectBytesAndCopy() {
    auto frm = OpenShown(wave_);
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
    QVERIFY(HexView(*frm)->isVisible());
    const int cols = HexView(*frm)->layout().cols;
    QVERIFY(cols >= 4);
    // A click on byte 2's digits, Shift+click on byte 5's character.
    QTest::mouseClick(HexView(*frm), Qt::LeftButton, {}, CellOf(*frm, 0, 2));
    QCOMPARE(SelFirst(*frm), 74u);
    QCOMPARE(SelLength(*frm), 1u);
    QTest::mouseClick(HexView(*frm), Qt::LeftButton, Qt::ShiftModifier, CellOf(*frm, 0, 5, true));
    QCOMPARE(SelLength(*frm), 4u);
    // The status line and the values both speak of the cursor, on byte 5.
    QCOMPARE(StatusValues(*frm), QString("Cursor at 77 (0x4D), 4 bytes selected"));
    // A click on the blank between two pairs takes the nearer byte.
    const int cw = HexView(*frm)->cell().charWidth;
    const int blank = hexview::kTextLeft + (10 + 3 * 2 + 2) * cw;
    const int y = CellOf(*frm, 0, 0).y();
    QTest::mouseClick(HexView(*frm), Qt::LeftButton, {}, QPoint(blank + cw / 4, y));
    QCOMPARE(SelFirst(*frm), 74u);
    QTest::mouseClick(HexView(*frm), Qt::LeftButton, {}, QPoint(blank + cw - 1 - cw / 4, y));
    QCOMPARE(SelFirst(*frm), 75u);
    QTest::mouseClick(HexView(*frm), Qt::LeftButton, {}, CellOf(*frm, 0, 2));
    QTest::mouseClick(HexView(*frm), Qt::LeftButton, Qt::ShiftModifier, CellOf(*frm, 0, 5, true));
    // Shift+Right grows it; Shift+Down by a line.
    QTest::keyClick(HexView(*frm), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(SelLength(*frm), 5u);
    QTest::keyClick(HexView(*frm), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(SelLength(*frm), uint64_t(5 + cols));
    // A drag from byte 1 to byte 3.
    QTest::mousePress(HexView(*frm), Qt::LeftButton, {}, CellOf(*frm, 0, 1));
    QMouseEvent move(QEvent::MouseMove, CellOf(*frm, 0, 3),
                     HexView(*frm)->mapToGlobal(CellOf(*frm, 0, 3)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(HexView(*frm), &move);
    QTest::mouseRelease(HexView(*frm), Qt::LeftButton, {}, CellOf(*frm, 0, 3));
    QCOMPARE(SelFirst(*frm), 73u);
    QCOMPARE(SelLength(*frm), 3u);
    QTest::keyClick(HexView(*frm), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("01 02 03"));
    QTest::keyClick(HexView(*frm), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("\\x01\\x02\\x03"));
    // Ctrl+A: the chunk's data.
    QTest::keyClick(HexView(*frm), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(SelFirst(*frm), 72u);
    QCOMPARE(SelLength(*frm), 40u);
    // Ctrl+C in the field list still copies its rows.
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "LIST(INFO)", "ISFT"}));
    QVERIFY(ChkView(*frm)->isVisible());
    ChkView(*frm)->setFocus();
    ChkView(*frm)->selectRow(0);
    QTest::keyClick(ChkView(*frm), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().contains(" = "));
  }

  void aCopyOver16MiBIsAskedFirst() {
    const std::string path = dir_.dir() + "large.wav";
    {
      std::ofstream out(path, std::ios::binary);
      const uint32_t size = (17u << 20);
      const Bytes head = Cat({Raw("RIFF"), Le32(size + 12), Raw("WAVE"), Raw("data"), Le32(size)});
      out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    }
    std::filesystem::resize_file(path, 20 + (17u << 20));
    auto frm = OpenShown(QString::fromStdString(path));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
    HexView(*frm)->setFocus();
    QTest::keyClick(HexView(*frm), Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText("before");
    // The box is answered No (its default), and nothing is copied.
    QString asked;
    QTimer::singleShot(50, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = box->text();
      box->button(QMessageBox::No)->click();
    });
    QTest::keyClick(HexView(*frm), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(asked.startsWith("Copy 17825792 bytes to the clipboard?"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
  }

  void theSelectionIsPaintedOnTheHighlight() {
    auto frm = OpenShown(wave_);
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
    frm->SelectDumpBytes(72 + 1, 2);
    QImage image(HexView(*frm)->size(), QImage::Format_RGB32);
    HexView(*frm)->render(&image);
    if (qEnvironmentVariableIsSet("TAVREL_SAVE_IMAGES")) image.save("/tmp/selection.png");
    const QColor highlight = HexView(*frm)->palette().color(QPalette::Highlight);
    // The share of a cell's pixels in the highlight colour: most of a selected cell, glyph
    // ink aside; none of another.
    const auto share = [&](int index, bool character) {
      const QPoint c = CellOf(*frm, 0, index, character);
      const QRect cellRect(c.x() - HexView(*frm)->cell().charWidth / 2,
                           c.y() - HexView(*frm)->cell().lineHeight / 2,
                           HexView(*frm)->cell().charWidth, HexView(*frm)->cell().lineHeight);
      int hits = 0;
      for (int x = cellRect.left(); x <= cellRect.right(); ++x)
        for (int y = cellRect.top(); y <= cellRect.bottom(); ++y)
          hits += QColor(image.pixel(x, y)) == highlight;
      return double(hits) / (cellRect.width() * cellRect.height());
    };
    for (const int index : {1, 2}) {
      QVERIFY(share(index, false) > 0.5);
      QVERIFY(share(index, true) > 0.5);
    }
    for (const int index : {0, 3}) {
      QCOMPARE(share(index, false), 0.0);
      QCOMPARE(share(index, true), 0.0);
    }
    // The selected digits are drawn in the highlight's text colour (lighter than the
    // highlight here), not in the dark text colour of the others.
    const auto darkest = [&](int index) {
      const QPoint c = CellOf(*frm, 0, index);
      int least = 255;
      for (int x = c.x() - HexView(*frm)->cell().charWidth / 2;
           x < c.x() + HexView(*frm)->cell().charWidth / 2; ++x)
        for (int y = c.y() - HexView(*frm)->cell().lineHeight / 2;
             y < c.y() + HexView(*frm)->cell().lineHeight / 2; ++y)
          least = std::min(least, QColor(image.pixel(x, y)).lightness());
      return least;
    };
    QVERIFY(HexView(*frm)->palette().color(QPalette::HighlightedText).lightness() >
            highlight.lightness());
    QVERIFY(darkest(1) >= highlight.lightness());
    QVERIFY(darkest(0) < highlight.lightness());
  }

  void saveChunkDataWritesTheBytesAndRefusesTheShownFile() {
    auto frm = OpenShown(wave_);
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
    const Bytes file = Wave();
    const std::string out = dir_.dir() + "saved.bin";
    const struct {
      TFrmMain::SaveWhat what;
      size_t from, length;
    } cases[] = {
        {TFrmMain::SaveWhat::kChunkData, 72, 40},
        {TFrmMain::SaveWhat::kChunkWithHeader, 64, 48},
        {TFrmMain::SaveWhat::kSelection, 75, 6},
    };
    frm->SelectDumpBytes(75, 6);
    for (const auto& c : cases) {
      QVERIFY(frm->SaveChunkData(QString::fromStdString(out), c.what));
      WaitForJob(*frm);
      QCOMPARE(Slurp(out),
               std::string(file.begin() + long(c.from), file.begin() + long(c.from + c.length)));
    }
    const SeenBox refused =
        CatchBox([&] { QVERIFY(!frm->SaveChunkData(wave_, TFrmMain::SaveWhat::kChunkData)); });
    QCOMPARE(refused.title, QString("Error"));
    QVERIFY(refused.text.startsWith("The file that is shown cannot be written to."));
    QCOMPARE(Slurp(wave_.toStdString()), std::string(file.begin(), file.end()));
    // A file that cannot be made: the box names it and says why.
    const QString nowhere = QString::fromStdString(dir_.dir() + "no such folder/out.bin");
    const SeenBox cannot = CatchBox([&] {
      QVERIFY(frm->SaveChunkData(nowhere, TFrmMain::SaveWhat::kChunkData));
      WaitForJob(*frm);
    });
    QCOMPARE(cannot.text, QString("The file could not be created."));
    QCOMPARE(cannot.details, nowhere + ": No such file or directory");
    // The dialog offers the two choices; the selected bytes are the default only when more
    // than one byte is selected (a cursor alone, as after Go to, is not a choice).
    auto* dialog = Named<QFileDialog>(*frm, "dlgSave");
    QVERIFY(dialog->findChild<QCheckBox*>("chkSaveHeader"));
    auto* onlySelected = dialog->findChild<QCheckBox*>("chkSaveSelection");
    QVERIFY(onlySelected);
    const auto offered = [&] {
      bool checked = true, enabled = false;
      QTimer::singleShot(50, [&] {
        checked = onlySelected->isChecked();
        enabled = onlySelected->isEnabled();
        dialog->reject();
      });
      Named<QAction>(*frm, "itmSave")->trigger();
      return std::pair(checked, enabled);
    };
    QCOMPARE(offered(), std::pair(true, true));
    QVERIFY(frm->GoToOffset(80));
    QCOMPARE(offered(), std::pair(false, true));
  }

  void recentFilesReloadAndTheOpenDialogComeBackNextRun() {
    ResetSettings();
    TempDir other;
    const QString first = QString::fromStdString(other.Write("one.wav", Wave()));
    const QString second = QString::fromStdString(other.Write("two.wav", Wave()));
    {
      auto frm = OpenShown(first);
      frm->OpenFile(second);
      Named<QSplitter>(*frm, "splitter")->setSizes({150, 500});
      frm->close();
    }
    auto frm = std::make_unique<TFrmMain>();
    frm->resize(800, 480);
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    const QList<QAction*> items = Named<QMenu>(*frm, "mnuRecent")->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->data().toString(), second);
    QCOMPARE(items[1]->data().toString(), first);
    QCOMPARE(Tree(*frm)->width(), 150);
    // The Open dialog starts in their folder, with the RIFF filter first.
    QString shownDir;
    QStringList filters;
    QTimer::singleShot(50, [&] {
      shownDir = Named<QFileDialog>(*frm, "dlgOpen")->directory().absolutePath();
      filters = Named<QFileDialog>(*frm, "dlgOpen")->nameFilters();
      Named<QFileDialog>(*frm, "dlgOpen")->reject();
    });
    Action(*frm, "itmOpen")->trigger();
    QCOMPARE(shownDir, QFileInfo(first).absolutePath());
    QCOMPARE(
        filters,
        QStringList({"RIFF files (*.wav *.avi *.webp *.ani *.sf2 *.sf3 *.dls *.rmi *.pal *.rf64)",
                     "All files (*)"}));
    // Choosing one opens it; a file gone since is dropped from the list.
    items[1]->trigger();
    QCOMPARE(Label(*frm, "statusText")->text(), first);
    QCOMPARE(Named<QMenu>(*frm, "mnuRecent")->actions().first()->data().toString(), first);
    QFile::remove(second);
    const SeenBox gone =
        CatchBox([&] { Named<QMenu>(*frm, "mnuRecent")->actions()[1]->trigger(); });
    QCOMPARE(gone.text, QString("Error opening file"));
    QCOMPARE(Named<QMenu>(*frm, "mnuRecent")->actions().size(), 1);
  }

  void reloadAndTheChangedFileNotice() {
    const std::string path = dir_.Write("changing.wav", Wave());
    auto frm = OpenShown(QString::fromStdString(path));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "LIST(INFO)", "ISFT"}));
    QVERIFY(!Named<QWidget>(*frm, "pnlChanged")->isVisible());
    // Written again with one more chunk: the notice comes, and Reload shows the new tree
    // with the same chunk selected.
    const Bytes longer =
        List("RIFF", "WAVE",
             {Chunk("fmt ", Bytes(16, 0x11)),
              List("LIST", "INFO", {Chunk("ISFT", Bytes{'T', 'a', 'v', 'r', 'e', 'l', 0, 0})}),
              Chunk("data", Bytes(40)), Chunk("data", Raw("ABCD")), Chunk("JUNK", {})});
    dir_.Write("changing.wav", longer);
    QTRY_VERIFY_WITH_TIMEOUT(Named<QWidget>(*frm, "pnlChanged")->isVisible(), 5000);
    QTest::mouseClick(Named<QPushButton>(*frm, "btnReload"), Qt::LeftButton);
    QVERIFY(!Named<QWidget>(*frm, "pnlChanged")->isVisible());
    QVERIFY(Node(frm->model(), {"RIFF(WAVE)", "JUNK"}).isValid());
    QCOMPARE(SelectedText(*frm), QString("ISFT"));
    // F5 reloads too.
    dir_.Write("changing.wav", Wave());
    QTest::keyClick(Tree(*frm), Qt::Key_F5);
    QVERIFY(!Node(frm->model(), {"RIFF(WAVE)", "JUNK"}).isValid());
    QCOMPARE(SelectedText(*frm), QString("ISFT"));
  }

  void typingInTheTreeLooksAtABoundedNumberOfRows() {
    // RIFF(WAVE) { LIST(many) { 30000 x JUNK }, data }
    Bytes many = Raw("many");
    for (int i = 0; i < 30000; ++i) {
      const Bytes junk = Chunk("JUNK", {});
      many.insert(many.end(), junk.begin(), junk.end());
    }
    const QString path = QString::fromStdString(
        dir_.Write("many.wav", List("RIFF", "WAVE", {Chunk("LIST", many), Chunk("data", {1, 2})})));
    auto frm = OpenShown(path);
    const QModelIndex list = Node(frm->model(), {"RIFF(WAVE)", "LIST(many)"});
    Tree(*frm)->expand(frm->model()->index(0, 0));
    Tree(*frm)->expand(list);
    Tree(*frm)->setFocus();
    Select(*frm, frm->model()->index(0, 0, list));
    // "d" lies more than the bound below: one press does not reach it.
    Tree(*frm)->keyboardSearch("d");
    QCOMPARE(SelectedText(*frm), QString("JUNK"));
    Select(*frm, frm->model()->index(29000, 0, list));
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    Tree(*frm)->keyboardSearch("d");
    QCOMPARE(SelectedText(*frm), QString("data"));
    // Typed letters add up; the same letter again steps to the next match.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    Select(*frm, frm->model()->index(0, 0));
    Tree(*frm)->keyboardSearch("j");
    QCOMPARE(SelectedText(*frm), QString("JUNK"));
    QCOMPARE(frm->SelectedNode().row(), 0);
    Tree(*frm)->keyboardSearch("j");
    QCOMPARE(frm->SelectedNode().row(), 1);
  }
};

QTEST_MAIN(WorkTest)
#include "work_test.moc"
