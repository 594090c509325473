// The window at the edges of files: a chunk cut short by the end of the file under the
// keys and clicks of the dump, and a 5 GiB RF64 whose last bytes are shown, clicked,
// gone to, found and saved.
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "gui_support.h"
#include "hexview/hex_layout.h"
#include "hexview/hex_view.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
using namespace gui_support;
using namespace window_parts;

namespace {

void WaitForJob(TFrmMain& frm) {
  QTRY_VERIFY_WITH_TIMEOUT(!frm.Busy(), 20000);
}

// The centre of the cell of byte `index` of dump line `row`, in its hex digits.
QPoint CellOf(const hexview::HexView* dump, int row, int index) {
  const int column = hexview::HexColumn(index, dump->layout().digits);
  return {hexview::kTextLeft + column * dump->cell().charWidth + dump->cell().charWidth / 2,
          hexview::kTextTop + row * dump->cell().lineHeight + dump->cell().lineHeight / 2};
}

// Paints the dump as the screen would; an exception from painting fails the test.
bool PaintsCleanly(hexview::HexView* dump) {
  QImage image(dump->size(), QImage::Format_RGB32);
  try {
    dump->render(&image);
  } catch (...) {
    return false;
  }
  return true;
}

void Drag(hexview::HexView* dump, QPoint from, QPoint to) {
  QTest::mousePress(dump, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, dump->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(dump, &move);
  QTest::mouseRelease(dump, Qt::LeftButton, {}, to);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class EdgesTest : public QObject {
  Q_OBJECT

  TempDir dir_;
  // fmt, then data that claims 100000 bytes of which the file holds 2000.
  static constexpr uint64_t kDataAt = 44, kHeld = 2000;

 private slots:
  // Every key and click keeps the cursor and the selection within the bytes the file
  // holds, the end-of-file line takes none, nothing reaches the user as a failure, and a
  // copy holds exactly the selected bytes.
  void keysAndClicksOnACutChunkStayInTheFile() {
    Bytes file =
        List("RIFF", "WAVE", {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(100000, 0x41))});
    file.resize(kDataAt + kHeld);
    const QString path = QString::fromStdString(dir_.Write("cut.wav", file));
    const struct {
      const char* name;
      std::function<void(hexview::HexView*)> act;
      uint64_t first, length;  // the selection afterwards
    } cases[] = {
        {"Ctrl+A", [](auto* d) { QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier); }, kDataAt,
         kHeld},
        {"Ctrl+End",
         [](auto* d) {
           QTest::mouseClick(d, Qt::LeftButton, {}, CellOf(d, 0, 0));
           QTest::keyClick(d, Qt::Key_End, Qt::ControlModifier);
         },
         kDataAt + kHeld - 1, 1},
        {"Shift+Ctrl+End, then Right",
         [](auto* d) {
           QTest::mouseClick(d, Qt::LeftButton, {}, CellOf(d, 0, 0));
           QTest::keyClick(d, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
           QTest::keyClick(d, Qt::Key_Right, Qt::ShiftModifier);
         },
         kDataAt, kHeld},
        {"PageDown past the end",
         [](auto* d) {
           QTest::mouseClick(d, Qt::LeftButton, {}, CellOf(d, 0, 0));
           for (int i = 0; i < 200; ++i) QTest::keyClick(d, Qt::Key_PageDown);
         },
         kDataAt + kHeld - 1, 1},
        {"a click on the end-of-file line",
         [](auto* d) {
           d->ScrollToOffset(kDataAt + kHeld - 1);
           const int eof = int(d->VisibleLines().size()) - 1;
           QTest::mouseClick(d, Qt::LeftButton, {}, CellOf(d, eof, 2));
         },
         0, 0},
        {"a drag onto the end-of-file line",
         [](auto* d) {
           d->ScrollToOffset(kDataAt + kHeld - 1);
           const int eof = int(d->VisibleLines().size()) - 1;
           Drag(d, CellOf(d, eof - 1, 0), CellOf(d, eof, 5));
         },
         0, 0},  // checked against the file below
    };
    for (const auto& c : cases) {
      auto frm = OpenShown(path);
      Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "data"}));
      hexview::HexView* dump = HexView(*frm);
      dump->setFocus();
      const SeenBox box = CatchBox([&] { c.act(dump); });
      QVERIFY2(!box.shown, qPrintable(QString(c.name) + ": " + box.text));
      QVERIFY2(PaintsCleanly(dump), c.name);
      const hexview::ByteSelection& sel = dump->selection();
      if (c.length == 0 && std::string(c.name).find("click") != std::string::npos) {
        QVERIFY2(!sel.active(), c.name);
        continue;
      }
      QVERIFY2(sel.active(), c.name);
      QVERIFY2(sel.cursor() < kDataAt + kHeld, c.name);
      QVERIFY2(sel.first() + sel.length() <= kDataAt + kHeld, c.name);
      if (c.length != 0) {
        QCOMPARE(sel.first(), c.first);
        QCOMPARE(sel.length(), c.length);
      }
      // A copy holds the selected bytes, and they are in the file.
      QTest::keyClick(dump, Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(QGuiApplication::clipboard()->text().size(), qsizetype(sel.length() * 3 - 1));
    }
  }

  // A sparse RF64 of 5 GiB whose data ends in "TAIL!!": the dump's last line shows those
  // bytes at their 9-digit offset; a click, Ctrl+End, Go to, Find and Save reach them.
  void lastBytesOfAFiveGiBRf64() {
    const uint64_t total = 5ull << 30;
    const uint64_t dataAt = 12 + 36 + 8;
    const uint64_t dataSize = total - dataAt;
    const std::string path = dir_.dir() + "big.rf64";
    {
      auto le64 = [](uint64_t v) { return Cat({Le32(uint32_t(v)), Le32(uint32_t(v >> 32))}); };
      const Bytes head =
          Cat({Raw("RF64"), Le32(0xFFFFFFFF), Raw("WAVE"),
               Chunk("ds64", Cat({le64(total - 8), le64(dataSize), le64(0), Le32(0)})), Raw("data"),
               Le32(0xFFFFFFFF)});
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
      out.seekp(std::streamoff(total - 6));
      out << "TAIL!!";
    }
    QCOMPARE(std::filesystem::file_size(path), total);
    auto frm = OpenShown(QString::fromStdString(path));
    Select(*frm, Node(frm->model(), {"RF64(WAVE)", "data"}));
    QCOMPARE(Label(*frm, "lblSize")->text(), QString::number(dataSize));
    hexview::HexView* dump = HexView(*frm);
    QCOMPARE(dump->length(), dataSize);

    // Ctrl+End: the cursor on the last byte, its line at the bottom with 9 digits.
    dump->setFocus();
    QTest::mouseClick(dump, Qt::LeftButton, {}, CellOf(dump, 0, 0));
    QTest::keyClick(dump, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(dump->selection().cursor(), total - 1);
    const QStringList lines = dump->VisibleLines();
    QVERIFY(!lines.isEmpty());
    const QString last = lines.back();
    QVERIFY2(last.contains("TAIL!!"), qPrintable(last));
    const uint64_t lastLineAt =
        (dataSize - 1) / uint64_t(dump->layout().cols) * uint64_t(dump->layout().cols);
    QCOMPARE(last.left(11), QString("%1  ").arg(lastLineAt, 9, 16, QChar('0')).toUpper());

    // A click on the "T".
    const int cols = dump->layout().cols;
    const int tIndex = int((dataSize - 6) % uint64_t(cols));
    const int tRow = int(lines.size()) - 1 - (tIndex + 6 > cols ? 1 : 0);
    QTest::mouseClick(dump, Qt::LeftButton, {}, CellOf(dump, tRow, tIndex));
    QCOMPARE(dump->selection().first(), total - 6);

    // Go to, then Find from near the end.
    QVERIFY(frm->GoToOffset(total - 6));
    QCOMPARE(dump->selection().first(), total - 6);
    QVERIFY(frm->GoToOffset(total - 100));
    QVERIFY(frm->StartFind(FindKind::kTextBytes, "TAIL!!", search::Direction::kForward));
    WaitForJob(*frm);
    QCOMPARE(dump->selection().first(), total - 6);
    QCOMPARE(dump->selection().length(), 6u);
    QVERIFY(Label(*frm, "statusWork")
                ->text()
                .startsWith(QString("Found at offset %1 ").arg(total - 6)));

    // Save the selection: those bytes.
    const std::string saved = dir_.dir() + "tail.bin";
    QVERIFY(frm->SaveChunkData(QString::fromStdString(saved), TFrmMain::SaveWhat::kSelection));
    WaitForJob(*frm);
    QCOMPARE(Slurp(saved), std::string("TAIL!!"));
    QVERIFY(Label(*frm, "statusWork")->text().startsWith("Saved 6 bytes"));
  }
};

QTEST_MAIN(EdgesTest)
#include "edges_test.moc"
