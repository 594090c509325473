// The window stays readable and usable where it used to give up: control bytes written
// out, deep trees kept keyboard-usable and scrolled sideways, values in sight in a narrow
// field list, views and values named for assistive technology, large copies confirmed.
#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QtTest>

#include "app/field_copy.h"
#include "app/field_list_view.h"
#include "gui_support.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

void Press(QWidget* widget, Qt::Key key) {
  QTest::keyClick(widget, key);
}

}  // namespace

class ReadableWindowTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;
  QString avi_;

 private slots:
  void initTestCase() {
    dir_.Write("strl.rld",
               "Stream list\n#extended\nstrh\tStream header\nfourcc: Type\nfourcc: Handler\n"
               "u32: Entry 1: Flags (key frame, no time, list, compressor changed)\nend\n");
    avi_ = QString::fromStdString(dir_.Write(
        "controls.avi",
        List(
            "RIFF", "AVI ",
            {List("LIST", "strl",
                  {Chunk("strh", Cat({Raw("auds"), Raw(std::string_view("a\1b\0", 4)), Le32(7)}))}),
             Chunk(std::string_view("\0\0\0\0", 4), {}),
             Chunk("a\x1f"
                   "b\x7f",
                   {})})));
  }

  // Control bytes in ids and values are written out as the command-line dump writes them.
  void controlBytesAreWrittenOut() {
    auto frm = OpenShown(avi_);
    const QModelIndex root = frm->model()->index(0, 0);
    QCOMPARE(frm->model()->index(1, 0, root).data().toString(), QString("\\x00\\x00\\x00\\x00"));
    QCOMPARE(frm->model()->index(2, 0, root).data().toString(), QString("a\\x1Fb\\x7F"));
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "LIST(strl)", "strh"}));
    QCOMPARE(FieldText(*frm, 1, 0), QString("Handler"));
    QCOMPARE(FieldText(*frm, 1, 1), QString("a\\x01b"));  // a fourcc's text ends at a zero byte
  }

  // However deep a node, the keys keep a current node and "*" opens lists; the tree
  // scrolls sideways to a deep node.
  void deepNodesKeepTheKeys() {
    const QString path = QString::fromStdString(dir_.Write("deep.riff", DeepNest(40)));
    auto frm = OpenShown(path);
    window_parts::Part<QSplitter>(*frm, "splitter")->setSizes({192, 600});
    QTreeView* tree = window_parts::Tree(*frm);
    Select(*frm, frm->model()->index(0, 0));
    tree->setFocus();
    for (int level = 0; level < 40; ++level) {
      Press(tree, Qt::Key_Asterisk);
      Press(tree, Qt::Key_End);
    }
    QCOMPARE(VisibleDepth(tree->currentIndex()), 41);
    Press(tree, Qt::Key_Up);
    QCOMPARE(VisibleDepth(tree->currentIndex()), 40);
    Press(tree, Qt::Key_Down);
    QCOMPARE(VisibleDepth(tree->currentIndex()), 41);
    QVERIFY(tree->horizontalScrollBar()->maximum() > 0);
    QTRY_VERIFY(tree->horizontalScrollBar()->isVisible());
    // The deep row moved to is in sight: the tree scrolled sideways to it.
    const QRect row = tree->visualRect(tree->currentIndex());
    QVERIFY2(
        row.width() > 0 && row.intersects(tree->viewport()->rect()),
        qPrintable(
            QString("%1,%2 %3x%4").arg(row.x()).arg(row.y()).arg(row.width()).arg(row.height())));
  }

  // A selected row is marked across the whole pane, however short its text.
  void selectionSpansThePane() {
    auto frm = OpenShown(avi_);
    window_parts::Part<QSplitter>(*frm, "splitter")->setSizes({400, 400});
    QTreeView* tree = window_parts::Tree(*frm);
    const QModelIndex root = frm->model()->index(0, 0);
    Select(*frm, frm->model()->index(1, 0, root));
    QTRY_VERIFY(tree->viewport()->width() > 300);
    const QImage image = tree->viewport()->grab().toImage();
    const int x = tree->viewport()->width() - 3;
    const int selected = tree->visualRect(tree->currentIndex()).center().y();
    const int other = tree->visualRect(frm->model()->index(2, 0, root)).center().y();
    QCOMPARE_NE(image.pixel(x, selected), image.pixel(x, other));
  }

  // At 480 and 350 pixels the values stay in sight: the names give way, cut with an
  // ellipsis, and their tooltip holds them whole. Home and End go to the list's ends.
  void narrowListKeepsTheValues_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("480") << 480;
    QTest::newRow("350") << 350;
  }
  void narrowListKeepsTheValues() {
    QFETCH(int, width);
    auto frm = OpenShown(avi_);
    frm->resize(width, 400);
    Select(*frm, Node(frm->model(), {"RIFF(AVI )", "LIST(strl)", "strh"}));
    QTest::qWait(20);
    QTableView* list = window_parts::ChkView(*frm);
    const int valueLeft = list->columnViewportPosition(1);
    for (int row = 0; row < 3; ++row) {
      const int valueWidth = list->fontMetrics().horizontalAdvance(FieldText(*frm, row, 1));
      QVERIFY2(
          valueLeft + valueWidth <= list->viewport()->width(),
          qPrintable(QString("value at %1 in %2").arg(valueLeft).arg(list->viewport()->width())));
    }
    const QString name = FieldText(*frm, 2, 0);
    QVERIFY(list->columnWidth(0) < list->fontMetrics().horizontalAdvance(name));
    auto* fields = dynamic_cast<FieldListView*>(list);
    QVERIFY(fields);
    QCOMPARE(fields->CellToolTip(list->model()->index(2, 0)), name);

    list->setFocus();
    list->setCurrentIndex(list->model()->index(1, 1));
    Press(list, Qt::Key_End);
    QCOMPARE(list->currentIndex().row(), 2);
    Press(list, Qt::Key_Home);
    QCOMPARE(list->currentIndex().row(), 0);
  }

  // The views have names, the tree's column is no number, and each value is labelled by
  // its caption.
  void viewsAndValuesAreNamed() {
    auto frm = OpenShown(avi_);
    QCOMPARE(
        QAccessible::queryAccessibleInterface(window_parts::Tree(*frm))->text(QAccessible::Name),
        QString("Chunks"));
    QCOMPARE(
        QAccessible::queryAccessibleInterface(window_parts::ChkView(*frm))->text(QAccessible::Name),
        QString("Fields"));
    QCOMPARE(frm->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("Chunk"));
    const std::pair<QLabel*, QLabel*> pairs[] = {
        {window_parts::Label(*frm, "lblTFOfs"), window_parts::Label(*frm, "lblFOfs")},
        {window_parts::Label(*frm, "lblTCOfs"), window_parts::Label(*frm, "lblCOfs")},
        {window_parts::Label(*frm, "lblTSize"), window_parts::Label(*frm, "lblSize")},
        {window_parts::Label(*frm, "lblTSub"), window_parts::Label(*frm, "lblSub")}};
    for (const auto& [caption, value] : pairs) {
      QAccessibleInterface* valueInterface = QAccessible::queryAccessibleInterface(value);
      const auto labels = valueInterface->relations(QAccessible::Label);
      QVERIFY2(labels.size() == 1, qPrintable(caption->text()));
      QCOMPARE(labels.first().first->text(QAccessible::Name), caption->text());
    }
  }

  // Copying more rows than the bound asks first; No copies nothing.
  void largeCopiesAsk() {
    TempDir dir;
    dir.Write("wave.rld", "WAVE audio\n#extended\nfmt \tFormat\nrepeat Entry\nu8: Byte\nend\n");
    const std::string wav = dir.Write(
        "many.wav", List("RIFF", "WAVE", {Chunk("fmt ", Bytes(size_t(kCopyAskRows) + 1, 3))}));
    auto frm = OpenShown(QString::fromStdString(wav));
    Select(*frm, Node(frm->model(), {"RIFF(WAVE)", "fmt "}));
    QCOMPARE(FieldCount(*frm), int(kCopyAskRows) + 1);
    window_parts::ChkView(*frm)->selectAll();
    QGuiApplication::clipboard()->setText("before");
    QString asked;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = box->text();
      box->button(QMessageBox::No)->click();
    });
    poll.start();
    window_parts::ChkView(*frm)->setFocus();
    QTest::keySequence(window_parts::ChkView(*frm), QKeySequence::Copy);
    poll.stop();
    QVERIFY2(asked.contains("100,001 rows") || asked.contains("100001 rows"), qPrintable(asked));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
  }

  // The tests see the fonts of their own configuration, not the machine's.
  void testsSeeTheirOwnFonts() {
    const QStringList families = QFontDatabase::families();
    QVERIFY(!families.isEmpty());
    const QStringList generic{"Monospace", "Sans Serif", "Serif"};  // fontconfig's aliases
    for (const QString& family : families)
      QVERIFY2(family.startsWith("DejaVu") || family.startsWith("Liberation") ||
                   generic.contains(family),
               qPrintable(family));
    QCOMPARE(QFontInfo(frmFont()).family(), QString("DejaVu Sans Mono"));
  }

 private:
  static QFont frmFont() {
    TFrmMain frm;
    return frm.masterFont();
  }
  static int VisibleDepth(QModelIndex at) {
    int depth = 0;
    for (; at.isValid(); at = at.parent()) ++depth;
    return depth;
  }
};

QTEST_MAIN(ReadableWindowTest)
#include "readable_window_test.moc"
