// The main window opening files: tree, status text, error boxes and drops.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QUrl>
#include <QtTest>

#include "gui_support.h"
#include "hexview/paint_box.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
using namespace gui_support;

namespace {

Bytes Wav() {
  return List("RIFF", "WAVE",
              {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(5, 0x41)),
               List("LIST", "INFO", {Chunk("INAM", Raw("Name\0"))})});
}

constexpr const char* kWavTree =
    "RIFF(WAVE)@0\n  fmt @12\n  data@36\n  LIST(INFO)@50\n    INAM@62\n";

}  // namespace

class OpenFileTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;

  void ExpectEmpty(TFrmMain& frm) {
    QCOMPARE(frm.model()->rowCount(), 0);
    QVERIFY(frm.statusText->text().isEmpty());
    QVERIFY(!frm.hFile);
    QCOMPARE(frm.defs.numListDefs, 0u);
    QVERIFY(frm.defs.defText.empty());
    for (QLabel* l : {frm.lblFOfs, frm.lblCOfs, frm.lblSize, frm.lblSub})
      QVERIFY(l->text().isEmpty());
    QVERIFY(frm.chkView->isHidden());
    QVERIFY(!frm.hexView->isHidden());
  }

 private slots:
  void controlsCarryTheirNames() {
    TFrmMain frm;
    for (const char* name : {"menu",     "mnuFile", "itmOpen",  "itmFont",  "itmSepF1", "itmHex",
                             "itmSepF2", "itmExit", "mnuHelp",  "itmHelp",  "sepH1",    "itmAbout",
                             "dlgOpen",  "tree",    "splitter", "pnlView",  "pnlOfs",   "lblTFOfs",
                             "lblTCOfs", "lblFOfs", "lblCOfs",  "lblTSize", "lblSize",  "lblTSub",
                             "lblSub",   "chkView", "hexView",  "bar",      "status",   "dlgFont"})
      QVERIFY2(frm.findChild<QObject*>(name) || frm.objectName() == name, name);
    QCOMPARE(frm.windowTitle(), QString("Tavrel"));
    QCOMPARE(frm.itmOpen->text(), QString("&Open..."));
    QCOMPARE(frm.itmOpen->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(frm.itmHex->text(), QString("Hex View"));
    QCOMPARE(frm.itmHex->shortcut(), QKeySequence(Qt::Key_Space));
    QVERIFY(frm.itmHex->isCheckable() && !frm.itmHex->isChecked());
    QCOMPARE(frm.itmExit->text(), QString("E&xit"));
    QCOMPARE(frm.itmHelp->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(frm.itmAbout->text(), QString("&About..."));
    QCOMPARE(frm.lblTFOfs->text(), QString("File Offset:"));
    QCOMPARE(frm.lblTCOfs->text(), QString("List Offset:"));
    QCOMPARE(frm.lblTSize->text(), QString("Chunk Size:"));
    QCOMPARE(frm.lblTSub->text(), QString("Subchunks:"));
    QCOMPARE(ListTitle(frm), QString("Size"));
    QVERIFY(frm.chkView->isHidden());
    QVERIFY(frm.bar->isHidden());
    QVERIFY(!frm.hFile);
  }

  void opensAndWalksAFile() {
    TFrmMain frm;
    frm.show();
    const QString path = QString::fromStdString(dir_.Write("take1.wav", Wav()));
    frm.OpenFile(path);
    QCOMPARE(TreeLines(frm.model()), QString(kWavTree));
    QCOMPARE(frm.statusText->text(), path);
    QCOMPARE(QString::fromStdString(frm.fileDir), QString::fromStdString(dir_.dir()));
    QVERIFY(!frm.SelectedNode().isValid());
    QVERIFY(!frm.tree->isExpanded(frm.model()->index(0, 0)));
    QVERIFY(frm.hFile);
    // Opening the shown file again gives the same result.
    frm.OpenFile(path);
    QCOMPARE(TreeLines(frm.model()), QString(kWavTree));
  }

  void refusesFilesWithTheirBox_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("rifx") << QByteArray("RIFX\4\0\0\0WAVE", 12)
                          << "Big endian files are not supported";
    QTest::newRow("list") << QByteArray("LIST\4\0\0\0INFO", 12) << "Not a RIFF file";
    QTest::newRow("lower-case riff") << QByteArray("riff\4\0\0\0WAVE", 12) << "Not a RIFF file";
  }

  void refusesFilesWithTheirBox() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TFrmMain frm;
    frm.show();
    frm.OpenFile(QString::fromStdString(dir_.Write("good.wav", Wav())));
    QTest::qWait(0);
    Select(frm, frm.model()->index(0, 0));
    QVERIFY(!frm.lblFOfs->text().isEmpty());
    const QString bad = QString::fromStdString(dir_.Write("bad.bin", bytes.toStdString()));
    const SeenBox box = CatchBox([&] { frm.OpenFile(bad); });
    QVERIFY(box.shown);
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    ExpectEmpty(frm);
  }

  void cannotOpenGivesErrorOpeningFile_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QString::fromStdString(dir_.dir() + "missing.wav");
    QTest::newRow("directory") << QString::fromStdString(dir_.dir());
  }

  void cannotOpenGivesErrorOpeningFile() {
    QFETCH(QString, path);
    TFrmMain frm;
    frm.show();
    const SeenBox box = CatchBox([&] { frm.OpenFile(path); });
    QCOMPARE(box.text, QString("Error opening file"));
    QCOMPARE(box.title, QString("Error"));
    ExpectEmpty(frm);
  }

  void unreadableFileGivesErrorOpeningFile() {
    if (geteuid() == 0) QSKIP("root reads files without read permission");
    TFrmMain frm;
    const std::string path = dir_.Write("locked.wav", Wav());
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::WriteOwner);
    const SeenBox box = CatchBox([&] { frm.OpenFile(QString::fromStdString(path)); });
    QCOMPARE(box.text, QString("Error opening file"));
  }

  // A file under eight bytes is refused with a box, not as if it had opened empty.
  void shortFilesAreRefusedWithABox() {
    TFrmMain frm;
    frm.show();
    for (int length = 0; length < 8; ++length) {
      frm.OpenFile(QString::fromStdString(dir_.Write("good.wav", Wav())));
      const std::string path = dir_.Write("short.wav", std::string("RIFF\4\0\0\0", size_t(length)));
      const SeenBox box = CatchBox([&] { frm.OpenFile(QString::fromStdString(path)); });
      QVERIFY(box.shown);
      QCOMPARE(box.text, QString("File too short to be a RIFF file"));
      ExpectEmpty(frm);
    }
  }

  void riffSizeOfFFFFFFF8WalksTheHeader() {
    TFrmMain frm;
    const std::string path = dir_.Write("max.wav", List("RIFF", "WAVE", {}, 0xFFFFFFF8));
    frm.OpenFile(QString::fromStdString(path));
    QCOMPARE(TreeLines(frm.model()), QString("RIFF(WAVE)@0\nError@0\n"));
    QCOMPARE(frm.statusText->text(), QString::fromStdString(path));
  }

  void nonAsciiPathOpens() {
    TFrmMain frm;
    const QString path =
        QString::fromStdString(dir_.Write("Aufnahme \xC3\xBC\xE2\x82\xAC.wav", Wav()));
    frm.OpenFile(path);
    QCOMPARE(TreeLines(frm.model()), QString(kWavTree));
    QCOMPARE(frm.statusText->text(), path);
  }

  void dropOpensTheFirstFile() {
    TFrmMain frm;
    frm.show();
    const QString first = QString::fromStdString(dir_.Write("first.wav", Wav()));
    const QString second =
        QString::fromStdString(dir_.Write("second.wav", List("RIFF", "AVI ", {})));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frm, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frm, &drop);
    QCOMPARE(frm.statusText->text(), first);
    QCOMPARE(TreeLines(frm.model()), QString(kWavTree));
  }

  void aboutBoxHasItsCaption() {
    TFrmMain frm;
    frm.show();
    const SeenBox box = CatchBox([&] { frm.itmAbout->trigger(); });
    QCOMPARE(box.title, QString("Tavrel v1.1"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QVERIFY(box.text.contains("Norquin"));
  }

  void helpShowsTheHelpFileOrNamesTheMissingOne() {
    TFrmMain frm;
    frm.show();
    frm.helpFile = QString::fromStdString(dir_.dir()) + "Tavrel.hlp";
    const SeenBox missing = CatchBox([&] { frm.itmHelp->trigger(); });
    QVERIFY(missing.shown);
    QVERIFY(missing.text.contains(frm.helpFile));
    dir_.Write("Tavrel.hlp", std::string("<html><body><h1>Tavrel manual</h1></body></html>"));
    frm.itmHelp->trigger();
    auto* window = frm.findChild<QDialog*>("helpWindow");
    QVERIFY(window && window->isVisible());
    QVERIFY(window->findChild<QTextBrowser*>()->toPlainText().contains("Tavrel manual"));
  }

  void exitClosesTheWindow() {
    TFrmMain frm;
    frm.show();
    frm.itmExit->trigger();
    QVERIFY(!frm.isVisible());
  }
};

QTEST_MAIN(OpenFileTest)
#include "open_file_test.moc"
