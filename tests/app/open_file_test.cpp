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
#include "hexview/hex_view.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;
using namespace std::literals;

namespace {

// Offsets of the tree below: the RIFF header and type take 12 bytes, so fmt is at 12. fmt's 8 + 16
// bytes put data at 36. data's 8 + 5 bytes, padded to an even 14, put LIST at 50. LIST's header
// and type take 12, so INAM is at 62.
Bytes Wav() {
  return List("RIFF", "WAVE",
              {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(5, 0x41)),
               List("LIST", "INFO", {Chunk("INAM", Raw("Name\0"sv))})});
}

constexpr const char* kWavTree =
    "RIFF(WAVE)@0\n  fmt @12\n  data@36\n  LIST(INFO)@50\n    INAM@62\n";

}  // namespace

class OpenFileTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;

  // The state after a refused or failed open: no rows, no status text, no document held, empty
  // value labels, the field list hidden and the hex view shown.
  void ExpectEmpty(TFrmMain& frm) {
    QCOMPARE(frm.model()->rowCount(), 0);
    QVERIFY(window_parts::Label(frm, "statusText")->text().isEmpty());
    QVERIFY(!frm.document());  // neither the file nor its descriptions are held
    for (QLabel* l : {window_parts::Label(frm, "lblFOfs"), window_parts::Label(frm, "lblCOfs"),
                      window_parts::Label(frm, "lblSize"), window_parts::Label(frm, "lblSub")})
      QVERIFY(l->text().isEmpty());
    QVERIFY(window_parts::ChkView(frm)->isHidden());
    QVERIFY(!window_parts::HexView(frm)->isHidden());
  }

 private slots:
  // A name passes if it belongs to a child object or is the window's own name. QVERIFY2 prints the
  // name that was not found.
  void controlsCarryTheirNames() {
    TFrmMain frm;
    for (const char* name : {"menu",     "mnuFile", "itmOpen",  "itmFont",  "itmSepF1", "itmHex",
                             "itmSepF2", "itmExit", "mnuHelp",  "itmHelp",  "sepH1",    "itmAbout",
                             "dlgOpen",  "tree",    "splitter", "pnlView",  "pnlOfs",   "lblTFOfs",
                             "lblTCOfs", "lblFOfs", "lblCOfs",  "lblTSize", "lblSize",  "lblTSub",
                             "lblSub",   "chkView", "hexView",  "bar",      "status",   "dlgFont"})
      QVERIFY2(frm.findChild<QObject*>(name) || frm.objectName() == name, name);
    QCOMPARE(frm.windowTitle(), QString("Tavrel"));
    QCOMPARE(window_parts::Action(frm, "itmOpen")->text(), QString("&Open..."));
    QCOMPARE(window_parts::Action(frm, "itmOpen")->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(window_parts::Action(frm, "itmHex")->text(), QString("Hex View"));
    QCOMPARE(window_parts::Action(frm, "itmHex")->shortcut(), QKeySequence(Qt::Key_Space));
    QVERIFY(window_parts::Action(frm, "itmHex")->isCheckable() &&
            !window_parts::Action(frm, "itmHex")->isChecked());
    QCOMPARE(window_parts::Action(frm, "itmExit")->text(), QString("E&xit"));
    QCOMPARE(window_parts::Action(frm, "itmHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(window_parts::Action(frm, "itmAbout")->text(), QString("&About..."));
    QCOMPARE(window_parts::Label(frm, "lblTFOfs")->text(), QString("File Offset:"));
    QCOMPARE(window_parts::Label(frm, "lblTCOfs")->text(), QString("List Offset:"));
    QCOMPARE(window_parts::Label(frm, "lblTSize")->text(), QString("Chunk Size:"));
    QCOMPARE(window_parts::Label(frm, "lblTSub")->text(), QString("Subchunks:"));
    QCOMPARE(ListTitle(frm), QString("Size"));
    QVERIFY(window_parts::ChkView(frm)->isHidden());
    QVERIFY(window_parts::Bar(frm)->isHidden());
    QVERIFY(!frm.document());
  }

  // A freshly opened file shows its path in the status text and has nothing selected. Its root is
  // not expanded, and its document records the file's folder. Opening the same file again must
  // give the same tree.
  void opensAndWalksAFile() {
    TFrmMain frm;
    frm.show();
    const QString path = QString::fromStdString(dir_.Write("take1.wav", Wav()));
    frm.OpenFile(path);
    QCOMPARE(TreeLines(frm.model()), QString(kWavTree));
    QCOMPARE(window_parts::Label(frm, "statusText")->text(), path);
    QCOMPARE(QString::fromStdString(frm.document()->fileDir()), QString::fromStdString(dir_.dir()));
    QVERIFY(!frm.SelectedNode().isValid());
    QVERIFY(!window_parts::Tree(frm)->isExpanded(frm.model()->index(0, 0)));
    QVERIFY(frm.document());
    // Opening the shown file again gives the same result.
    frm.OpenFile(path);
    QCOMPARE(TreeLines(frm.model()), QString(kWavTree));
  }

  // Each row is 12 bytes: a four-character id, a little-endian size of 4 and a form type. A RIFX
  // id gets its own message. A LIST id or a lower-case riff at the start of a file is refused as
  // not RIFF.
  void refusesFilesWithTheirBox_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("rifx") << QByteArray("RIFX\4\0\0\0WAVE", 12)
                          << "Big endian files are not supported";
    QTest::newRow("list") << QByteArray("LIST\4\0\0\0INFO", 12) << "Not a RIFF file";
    QTest::newRow("lower-case riff") << QByteArray("riff\4\0\0\0WAVE", 12) << "Not a RIFF file";
  }

  // The good file is opened and its root selected first, so the labels hold values. ExpectEmpty
  // then shows that a refused file clears the previous file as well.
  void refusesFilesWithTheirBox() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TFrmMain frm;
    frm.show();
    frm.OpenFile(QString::fromStdString(dir_.Write("good.wav", Wav())));
    QTest::qWait(0);
    Select(frm, frm.model()->index(0, 0));
    QVERIFY(!window_parts::Label(frm, "lblFOfs")->text().isEmpty());
    const QString bad = QString::fromStdString(dir_.Write("bad.bin", bytes.toStdString()));
    const SeenBox box = CatchBox([&] { frm.OpenFile(bad); });
    QVERIFY(box.shown);
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    ExpectEmpty(frm);
  }

  // A missing file and a directory both fail to open and must give the same box.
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

  // As root the read would succeed, so the test is skipped. The file keeps only its owner's write
  // permission, so reading it fails.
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
    // Lengths 0 to 7 take that many bytes of the 8-byte header "RIFF\4\0\0\0". The string
    // constructor with a count keeps the zero bytes. The good file is reopened on each pass so
    // each refusal has a file to clear.
    for (int length = 0; length < 8; ++length) {
      frm.OpenFile(QString::fromStdString(dir_.Write("good.wav", Wav())));
      const std::string path = dir_.Write("short.wav", std::string("RIFF\4\0\0\0", size_t(length)));
      const SeenBox box = CatchBox([&] { frm.OpenFile(QString::fromStdString(path)); });
      QVERIFY(box.shown);
      QCOMPARE(box.text, QString("File too short to be a RIFF file"));
      ExpectEmpty(frm);
    }
  }

  // With its 8-byte header the declared extent is 0xFFFFFFF8 + 8 = 2^32 bytes, far past the file's
  // end. The tree then holds the root and an Error row at 0. The file still counts as opened, and
  // its path shows in the status text.
  void riffSizeOfFFFFFFF8WalksTheHeader() {
    TFrmMain frm;
    const std::string path = dir_.Write("max.wav", List("RIFF", "WAVE", {}, 0xFFFFFFF8));
    frm.OpenFile(QString::fromStdString(path));
    QCOMPARE(TreeLines(frm.model()), QString("RIFF(WAVE)@0\nError@0\n"));
    QCOMPARE(window_parts::Label(frm, "statusText")->text(), QString::fromStdString(path));
  }

  // The name holds multi-byte UTF-8 characters. fromStdString decodes them as UTF-8, and the
  // status text must match the decoded path exactly.
  void nonAsciiPathOpens() {
    TFrmMain frm;
    const QString path =
        QString::fromStdString(dir_.Write("Aufnahme \xC3\xBC\xE2\x82\xAC.wav", Wav()));
    frm.OpenFile(path);
    QCOMPARE(TreeLines(frm.model()), QString(kWavTree));
    QCOMPARE(window_parts::Label(frm, "statusText")->text(), path);
  }

  // Two files are dropped. The drag must be accepted on entering, and only the first file is
  // opened: the tree is the WAVE one, not the second file's AVI.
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
    QCOMPARE(window_parts::Label(frm, "statusText")->text(), first);
    QCOMPARE(TreeLines(frm.model()), QString(kWavTree));
  }

  void aboutBoxHasItsCaptionAndTheFullVersion() {
    TFrmMain frm;
    frm.show();
    const SeenBox box = CatchBox([&] { window_parts::Action(frm, "itmAbout")->trigger(); });
    // project()'s version cut to major.minor, as the caption "Tavrel v1.1" shows it.
    const QString version(TAVREL_PROJECT_VERSION);
    // section('.', 0, 1) keeps the first two dot-separated fields, so "1.1.0" gives "1.1".
    QCOMPARE(box.title, "Tavrel v" + version.section('.', 0, 1));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    // The notice, then the full version, which tells 1.1.0 from 1.1.1, and the Qt in use.
    const QStringList lines = box.text.split('\n');
    // The text has exactly two lines: the notice starting with the caption, then the version and
    // the Qt version at run time.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(box.title + ", "));
    QVERIFY(lines[0].contains("Norquin"));
    QCOMPARE(lines[1], "Version " + version + ", running on Qt " + qVersion());
  }

  // The help file is first set to a path that does not exist, and the box must name that path.
  // Once the file is written, the same action opens the helpWindow dialog, whose text browser
  // shows the file's content.
  void helpShowsTheHelpFileOrNamesTheMissingOne() {
    TFrmMain frm;
    frm.show();
    frm.setHelpFile(QString::fromStdString(dir_.dir()) + "Tavrel.hlp");
    const SeenBox missing = CatchBox([&] { window_parts::Action(frm, "itmHelp")->trigger(); });
    QVERIFY(missing.shown);
    QVERIFY(missing.text.contains(frm.helpFile()));
    dir_.Write("Tavrel.hlp", std::string("<html><body><h1>Tavrel manual</h1></body></html>"));
    window_parts::Action(frm, "itmHelp")->trigger();
    auto* window = frm.findChild<QDialog*>("helpWindow");
    QVERIFY(window && window->isVisible());
    QVERIFY(window->findChild<QTextBrowser*>()->toPlainText().contains("Tavrel manual"));
  }

  // Triggering Exit must leave the window no longer visible.
  void exitClosesTheWindow() {
    TFrmMain frm;
    frm.show();
    window_parts::Action(frm, "itmExit")->trigger();
    QVERIFY(!frm.isVisible());
  }
};

QTEST_MAIN(OpenFileTest)
#include "open_file_test.moc"
