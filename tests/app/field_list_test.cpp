// The field list in the real window: huge lists shown at once and filled as they scroll,
// extended descriptions, cut names, and copying rows.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "gui_support.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

// A million entries, each read as four fields (Chunk, Flags, Offset, Size) by the idx1 description
// below, so the full list has 4,000,000 rows.
constexpr uint32_t kEntries = 1000000;

// An AVI-shaped file whose idx1 holds a million 16-byte entries.
Bytes BigIndexAvi() {
  // Each entry takes 16 bytes: fourcc, flags, offset and size, little-endian. The buffer is sized
  // once and filled in place.
  Bytes index(size_t(kEntries) * 16);
  for (uint32_t e = 0; e < kEntries; ++e) {
    // Offset is 4 + e * 8 and size is e, so every entry can be told apart. For the last entry, e =
    // 999999 gives offset 7999996, which the first test reads back.
    const Bytes id = Raw("00dc"), flags = Le32(0x10), offset = Le32(4 + e * 8), size = Le32(e);
    uint8_t* at = index.data() + size_t(e) * 16;
    std::copy(id.begin(), id.end(), at);
    std::copy(flags.begin(), flags.end(), at + 4);
    std::copy(offset.begin(), offset.end(), at + 8);
    std::copy(size.begin(), size.end(), at + 12);
  }
  // The file is RIFF(AVI ) holding LIST(hdrl), then LIST(strl) with strh ("vids", "DIB ", flags 0)
  // and strf (a single u32 of 40), followed by idx1.
  return List(
      "RIFF", "AVI ",
      {List("LIST", "hdrl",
            {List("LIST", "strl",
                  {Chunk("strh", Cat({Raw("vidsDIB "), Le32(0)})), Chunk("strf", Le32(40))})}),
       Chunk("idx1", index)});
}

}  // namespace

// Each slot opens its own shown window on the one shared file. initTestCase prepares the
// descriptions and that file before any slot runs.
class FieldListTest : public QObject {
  Q_OBJECT

 private:
  // Holds the descriptions and big.avi for the life of the test object, so every slot finds them
  // in the same directory.
  TempDir dir_;
  QString avi_;

 private slots:
  void initTestCase() {
    // The list titles and field names the slots check ("AVI video", "Index", "Entry N: Chunk",
    // "Key frame") come from this text. It must be written before any window opens the file.
    dir_.Write("avi .rld",
               "AVI video\n#extended\n"
               "enum Flags\n0x10: Key frame\nend\n"
               "idx1\tIndex\nrepeat Entry\nfourcc: Chunk\nx32 Flags: Flags\nu32: Offset\n"
               "u32: Size\nend\n");
    // strf has no fixed layout. The switch picks its fields by strh's Type, so "vids" gives one
    // u32 named "Header size".
    dir_.Write("strl.rld",
               "Stream list\n#extended\nstrh\tStream header\nfourcc: Type\nfourcc: Handler\n"
               "x32: Flags\n"
               "strf\tStream format\nswitch strh: Type\ncase vids\nu32: Header size\n"
               "case auds\nu16: Format tag\nend\n");
    // Built once and shared by every slot.
    avi_ = QString::fromStdString(dir_.Write("big.avi", BigIndexAvi()));
  }

  void aMillionEntriesShowAtOnceAndScrollToTheirEnd() {
    auto frm = OpenShown(avi_);
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "idx1"}));
    QVERIFY(!window_parts::ChkView(*frm)->isHidden());
    QCOMPARE(ListTitle(*frm), QString("Index"));
    // Four fields per entry: the count and the view's rows are the full 4,000,000 at once, with no
    // paging by default.
    QCOMPARE(FieldCount(*frm), int(4 * kEntries));
    QCOMPARE(window_parts::ChkView(*frm)->model()->rowCount(), int(4 * kEntries));
    QCOMPARE(FieldText(*frm, 0, 0), QString("Entry 1: Chunk"));
    QCOMPARE(FieldText(*frm, 0, 1), QString("00dc"));
    QCOMPARE(FieldText(*frm, 1, 1), QString("00000010 (Key frame)"));
    // Row 4 * 999999 + 2 is the Offset field of the last entry (e = 999999), so its value is 4 +
    // 999999 * 8.
    QCOMPARE(FieldText(*frm, 4 * 999999 + 2, 1), QString::number(4 + 999999 * 8));
    QCOMPARE(window_parts::ChkView(*frm)->indexAt(QPoint(5, 5)).row(), 0);

    // The scroll bar's end is the last entry's last field.
    QScrollBar* scroll = window_parts::ChkView(*frm)->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    // qWait(0) lets the view lay out after the jump before indexAt is asked.
    QTest::qWait(0);
    const QModelIndex bottom = window_parts::ChkView(*frm)->indexAt(
        QPoint(5, window_parts::ChkView(*frm)->viewport()->height() - 3));
    // The last row, 3,999,999, is the fourth field of the 1,000,000th entry; names count entries
    // from 1.
    QCOMPARE(bottom.row(), int(4 * kEntries) - 1);
    QCOMPARE(bottom.data().toString(), QString("Entry 1000000: Size"));
  }

  void typingSearchesNearbyRowsOnly() {
    auto frm = OpenShown(avi_);
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "idx1"}));
    const QAbstractItemModel* model = window_parts::ChkView(*frm)->model();
    const auto first = [&](int from, const QString& text) {
      const QModelIndexList hits = model->match(model->index(from, 0), Qt::DisplayRole, text, 1,
                                                Qt::MatchStartsWith | Qt::MatchWrap);
      return hits.isEmpty() ? -1 : hits.first().row();
    };
    // Entry 3 starts at row 8 and Offset is its third field, so the match is row 10. The lowercase
    // "entry" still matches because the flags leave out Qt::MatchCaseSensitive.
    QCOMPARE(first(0, "entry 3: o"), 10);
    // Row 10 is just behind row 11. Even with MatchWrap, the search never comes round to it.
    QCOMPARE(first(11, "Entry 3: Offset"), -1);               // far behind: not searched
    // Starting two rows from the end, the search wraps to row 0.
    QCOMPARE(first(4 * int(kEntries) - 2, "Entry 1: C"), 0);  // wraps to the start
    // Entry 999999 is about four million rows ahead, past the rows searched.
    QCOMPARE(first(0, "Entry 999999"), -1);                   // too far ahead
    // Typing in the list moves the current row there.
    window_parts::ChkView(*frm)->setFocus();
    window_parts::ChkView(*frm)->setCurrentIndex(model->index(0, 0));
    window_parts::ChkView(*frm)->keyboardSearch("Entry 2: S");
    // Entry 2 starts at row 4 and Size is its fourth field, so the current row becomes 7.
    QCOMPARE(window_parts::ChkView(*frm)->currentIndex().row(), 7);
  }

  void longerListsComeInPagesAsTheyScroll() {
    auto frm = OpenShown(avi_);
    // With a first page of 4096 rows, the view starts with at least that many but fewer than all,
    // while FieldCount still reports the whole list.
    frm->fieldList()->setFirstRows(4096);
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "idx1"}));
    QCOMPARE(FieldCount(*frm), int(4 * kEntries));
    const int first = window_parts::ChkView(*frm)->model()->rowCount();
    QVERIFY(first >= 4096);
    QVERIFY(first < 4 * int(kEntries));
    QScrollBar* scroll = window_parts::ChkView(*frm)->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    QTest::qWait(0);
    QVERIFY(window_parts::ChkView(*frm)->model()->rowCount() > first);
    // The rows now at the bottom read as their entries say.
    const QModelIndex bottom = window_parts::ChkView(*frm)->indexAt(
        QPoint(5, window_parts::ChkView(*frm)->viewport()->height() - 3));
    // After scrolling to the end, the bottom row lies near or past where the first page ended. Row
    // r reads as entry r / 4 + 1 with field r % 4, e.g. row 4097 is "Entry 1025: Flags".
    QVERIFY(bottom.row() >= first - 100);
    QCOMPARE(bottom.data().toString(),
             QString("Entry %1: %2")
                 .arg(bottom.row() / 4 + 1)
                 .arg(QStringList{"Chunk", "Flags", "Offset", "Size"}[bottom.row() % 4]));
  }

  // However long the list, the view never holds more than its bound of rows: End and
  // scrolling move that window of rows over the list, and every row reads as its entry.
  void anyNumberOfRowsScrollInBoundedRows() {
    constexpr int kBound = 20000;
    auto frm = OpenShown(avi_);
    frm->fieldList()->setFirstRows(4096);
    // Caps the rows the view's model holds. firstRow() then gives where that window starts in the
    // whole list.
    frm->fieldList()->setMaxViewRows(kBound);
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "idx1"}));
    QTableView* list = window_parts::ChkView(*frm);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    const auto currentText = [&] {
      return list->currentIndex().siblingAtColumn(0).data().toString();
    };
    // After these presses the current row must be the very last field while the view still holds
    // no more than kBound rows.
    for (int press = 0; press < 7; ++press) QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(list->model()->rowCount() <= kBound);
    QCOMPARE(currentText(), QString("Entry %1: Size").arg(kEntries));
    // Home must bring the window back so the first field is current again.
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(currentText(), QString("Entry 1: Chunk"));
    // Scrolled to the bottom of the rows it holds, again and again: the window moves on.
    QScrollBar* scroll = list->verticalScrollBar();
    // Each scroll to the bottom of the held rows moves the window further into the list.
    for (int step = 0; step < 20; ++step) {
      scroll->setValue(scroll->maximum());
      QTest::qWait(0);
    }
    QVERIFY(list->model()->rowCount() <= kBound);
    QVERIFY(frm->fieldList()->firstRow() > 0);
    const QModelIndex bottom = list->indexAt(QPoint(5, list->viewport()->height() - 3));
    // A view row maps to the whole list by adding firstRow(). For example, firstRow 20000 plus row
    // 150 gives 20150, which reads "Entry 5038: Offset".
    const qint64 row = frm->fieldList()->firstRow() + bottom.row();
    // Beyond kBound, the row could only be reached by moving the window.
    QVERIFY(row > kBound);
    QCOMPARE(bottom.data().toString(),
             QString("Entry %1: %2")
                 .arg(row / 4 + 1)
                 .arg(QStringList{"Chunk", "Flags", "Offset", "Size"}[int(row % 4)]));
  }

  void rowsArePaintedInTheirCells() {
    auto frm = OpenShown(avi_);
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "idx1"}));
    QTest::qWait(0);
    QTableView* view = window_parts::ChkView(*frm);
    QImage image(view->viewport()->size(), QImage::Format_RGB32);
    // White fill keeps unpainted areas light, so only drawn text counts as dark under the gray 128
    // threshold.
    image.fill(Qt::white);
    view->viewport()->render(&image);
    // For a look by eye: TAVREL_SHOT=file.png saves the whole window.
    if (!qEnvironmentVariableIsEmpty("TAVREL_SHOT"))
      frm->grab().save(qEnvironmentVariable("TAVREL_SHOT"));
    // Dark pixels in the name and the value cell of the first row, and of a row further
    // down: the rows the view draws are decoded from the file when they are painted.
    const auto inked = [&](const QRect& cell) {
      int dark = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
          if (qGray(image.pixel(x, y)) < 128) ++dark;
      return dark;
    };
    const QAbstractItemModel* model = view->model();
    for (int row : {0, 5}) {
      for (int column : {0, 1}) {
        // Clipped to the image so a cell partly outside the viewport is only checked where drawn.
        // An empty cell would mean the row is not on screen.
        const QRect cell = view->visualRect(model->index(row, column)).intersected(image.rect());
        QVERIFY2(!cell.isEmpty(), qPrintable(QString("row %1 column %2").arg(row).arg(column)));
        QVERIFY2(inked(cell) > 10, qPrintable(QString("row %1 column %2").arg(row).arg(column)));
      }
    }
    // The name column is as wide as its widest shown name.
    QVERIFY(view->columnWidth(0) >= view->fontMetrics().horizontalAdvance("Entry 1: Offset"));
  }

  void strfIsReadByTheTypeOfItsStrh() {
    auto frm = OpenShown(avi_);
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "LIST(hdrl)", "LIST(strl)", "strf"}));
    QCOMPARE(FieldCount(*frm), 1);
    // The value 40 is named "Header size" only because the switch in strl.rld matched strh's
    // "vids" type.
    QCOMPARE(FieldText(*frm, 0, 0) + "=" + FieldText(*frm, 0, 1), QString("Header size=40"));
  }

  void ctrlCCopiesTheSelectedRows() {
    auto frm = OpenShown(avi_);
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "LIST(hdrl)", "LIST(strl)", "strh"}));
    QCOMPARE(FieldCount(*frm), 3);
    auto* model = window_parts::ChkView(*frm)->model();
    auto* selection = window_parts::ChkView(*frm)->selectionModel();
    // Rows 2 and 0 are selected out of order and row 1 (Handler) is left out. The clipboard still
    // lists them in row order as "name = value" lines.
    selection->select(model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QGuiApplication::clipboard()->clear();
    frm->activateWindow();
    window_parts::ChkView(*frm)->setFocus();
    QTest::keySequence(window_parts::ChkView(*frm), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Type = vids\nFlags = 00000000\n"));
  }

  void hugeNamesAreCut() {
    TempDir dir;
    const std::string name(5000000, 'N');
    // Each name is 5,000,000 characters: the WAVE title, the fmt chunk's title and its one u16
    // field.
    dir.Write("wave.rld", "WAVE " + name + "\nfmt \t" + name + "\nu16\t" + name + "\n");
    const std::string wav = dir.Write("x.wav", List("RIFF", "WAVE", {Chunk("fmt ", Le16(7))}));
    auto frm = OpenShown(QString::fromStdString(wav));
    // Names are cut to 256 characters followed by an ellipsis (U+2026).
    const QString cut = QString(256, 'N') + QChar(0x2026);
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "fmt "}));
    QCOMPARE(ListTitle(*frm), cut);
    QCOMPARE(FieldText(*frm, 0, 0), cut);
    QCOMPARE(FieldText(*frm, 0, 1), QString("7"));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)"}));
    // The whole title is cut, so "WAVE " (5 characters) plus 251 Ns makes the 256 before the
    // ellipsis.
    QCOMPARE(ListTitle(*frm), QString("WAVE ") + QString(251, 'N') + QChar(0x2026));
  }

  void longTextValuesAreCutInTheirCellOnly() {
    TempDir dir;
    dir.Write("wave.rld", "WAVE audio\n#extended\niXML\tiXML\ntext: XML\n");
    const std::string xml(3000, 'x');
    const std::string wav = dir.Write("x.wav", List("RIFF", "WAVE", {Chunk("iXML", Raw(xml))}));
    auto frm = OpenShown(QString::fromStdString(wav));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "iXML"}));
    // Only the cell is cut. The tooltip and the copied row carry all 3000 characters.
    QCOMPARE(FieldText(*frm, 0, 1), QString(256, 'x') + QChar(0x2026));
    QTableView* view = window_parts::ChkView(*frm);
    auto* model = view->model();
    QCOMPARE(model->data(model->index(0, 1), Qt::ToolTipRole).toString(), QString(3000, 'x'));
    // The name "XML" fits its cell, so no tooltip is given for it.
    QVERIFY(!model->data(model->index(0, 0), Qt::ToolTipRole).isValid());  // short: no tooltip
    view->selectionModel()->select(model->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QGuiApplication::clipboard()->clear();
    frm->activateWindow();
    view->setFocus();
    QTest::keySequence(view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), "XML = " + QString(3000, 'x') + "\n");
  }

  void aMillionEmptyTextFieldsAreAllThereWithoutBuildingThem() {
    TempDir dir;
    std::string rld = "WAVE audio\nfmt \tFormat\n";
    // A million text fields named "Text". The fmt chunk holds only "ab", so the first field takes
    // those bytes and the rest have none.
    for (int i = 0; i < 1000000; ++i) rld += "a\tText\n";
    dir.Write("wave.rld", rld);
    const std::string wav = dir.Write("x.wav", List("RIFF", "WAVE", {Chunk("fmt ", Raw("ab"))}));
    auto frm = OpenShown(QString::fromStdString(wav));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "fmt "}));
    // All million fields are counted and get rows, even though only the first has any bytes.
    QCOMPARE(FieldCount(*frm), 1000000);
    QCOMPARE(window_parts::ChkView(*frm)->model()->rowCount(), 1000000);
    QCOMPARE(FieldText(*frm, 0, 1), QString("ab"));
    QCOMPARE(FieldText(*frm, 999999, 0), QString("Text"));
  }

  void listSummaryAfterAFieldListHasNoRows() {
    auto frm = OpenShown(avi_);
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "idx1"}));
    // Moving from idx1's four million rows to the RIFF node must leave an empty list under the
    // RIFF title.
    Select(*frm, Node(frm->model(), {"RIFF(AVI )"}));
    QCOMPARE(ListTitle(*frm), QString("AVI video"));
    QCOMPARE(FieldCount(*frm), 0);
    QCOMPARE(window_parts::ChkView(*frm)->model()->rowCount(), 0);
  }
};

QTEST_MAIN(FieldListTest)
#include "field_list_test.moc"
