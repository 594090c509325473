// Opening a file whose walk takes a while: the progress dialog shows how far it has come,
// and Cancel stops the walk and leaves the window empty, ready for the next file.
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include "app/chunk_tree_model.h"
#include "gui_support.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

// RIFF WAVE { LIST many { 5000 x JUNK of 0 bytes } }.
Bytes ManyChunks() {
  return LongJunkList(5000);
}

QProgressDialog* Dialog(const TFrmMain& frm) {
  return frm.findChild<QProgressDialog*>("dlgOpening");
}

}  // namespace

class OpenProgressTest : public QObject {
  Q_OBJECT

  TempDir dir_;

 private slots:
  void cancelLeavesTheWindowEmpty() {
    const QString small = QString::fromStdString(
        dir_.Write("small.wav", List("RIFF", "WAVE", {Chunk("fmt ", Bytes(16, 1))})));
    const QString many = QString::fromStdString(dir_.Write("many.wav", ManyChunks()));
    TFrmMain frm;
    frm.resize(800, 480);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.OpenFile(small);
    Select(frm, frm.model()->index(0, 0));
    QVERIFY(!window_parts::Label(frm, "lblFOfs")->text().isEmpty());

    // Reports from the start, every 100 chunks; the first lets the user press Cancel.
    frm.setOpenProgress(0, 100);
    QString seenText;
    int seenValue = -1, seenMaximum = -1;
    QTimer::singleShot(0, &frm, [&] {
      QProgressDialog* dialog = Dialog(frm);
      if (!dialog) return;
      seenText = dialog->labelText();
      seenValue = dialog->value();
      seenMaximum = dialog->maximum();
      QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    });
    const SeenBox box = CatchBox([&] { frm.OpenFile(many); });
    QVERIFY(!box.shown);
    QVERIFY2(seenText.contains("many.wav"), qPrintable(seenText));
    QVERIFY2(seenValue > 0 && seenValue < seenMaximum / 10,
             qPrintable(QString("%1 of %2").arg(seenValue).arg(seenMaximum)));

    // As after a refused file: nothing of either file is left.
    QVERIFY(!frm.document());
    QCOMPARE(frm.model()->rowCount(), 0);
    QCOMPARE(frm.windowTitle(), QString("Tavrel"));
    QVERIFY(window_parts::Label(frm, "lblFOfs")->text().isEmpty());
    QVERIFY(!Dialog(frm));
    QVERIFY(!QApplication::overrideCursor());

    // The next open runs to its end, through the same reports.
    frm.OpenFile(many);
    QVERIFY(frm.document());
    QCOMPARE(frm.model()->tree().size(), size_t(5002));
    QCOMPARE(frm.windowTitle(), QString("many.wav - Tavrel"));
    QVERIFY(!Dialog(frm));
    QVERIFY(!QApplication::overrideCursor());
  }
};

QTEST_MAIN(OpenProgressTest)
#include "open_progress_test.moc"
