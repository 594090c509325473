// The viewer's command line: the file named on it opens in the shown window, as File > Open
// would; --version and --help answer without a window.
#include "app/command_line.h"

#include <QDir>
#include <QLabel>
#include <QtTest>
#include <sstream>
#include <vector>

#include "gui_support.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace gui_support;

namespace {

const QString kSamples = QString::fromUtf8(TAVREL_SAMPLES_DIR);

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void fileToOpen_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no argument") << QStringList{"tavrel"} << QString();
    QTest::newRow("one file") << QStringList{"tavrel", "a.wav"} << "a.wav";
    QTest::newRow("several files: the first") << QStringList{"tavrel", "a.wav", "b.avi"} << "a.wav";
    QTest::newRow("options are passed over")
        << QStringList{"tavrel", "-reverse", "--x", "a.wav"} << "a.wav";
    QTest::newRow("after -- a file may start with -")
        << QStringList{"tavrel", "--", "-a.wav", "b.wav"} << "-a.wav";
    QTest::newRow("-- alone") << QStringList{"tavrel", "--"} << QString();
    QTest::newRow("a space in the name") << QStringList{"tavrel", "my song.wav"} << "my song.wav";
  }
  void fileToOpen() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(FileToOpen(arguments), expected);
  }

  void infoOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printedStart");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "tavrel 1.1.0\n";
    QTest::newRow("--version after a file")
        << QStringList{"a.wav", "--version"} << 0 << "tavrel 1.1.0\n";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "usage: tavrel [FILE]\n";
    QTest::newRow("a file") << QStringList{"a.wav"} << -1 << "";
    QTest::newRow("no argument") << QStringList{} << -1 << "";
    QTest::newRow("a file named --version after --") << QStringList{"--", "--version"} << -1 << "";
  }
  void infoOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, printedStart);
    std::vector<QByteArray> bytes{"tavrel"};
    for (const QString& a : arguments) bytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    std::ostringstream out;
    QCOMPARE(AnswerInfoOption(int(bytes.size()), argv.data(), out), status);
    const QString printed = QString::fromStdString(out.str());
    QVERIFY2(printed.startsWith(printedStart), qPrintable(printed));
    if (printedStart.isEmpty()) QVERIFY(printed.isEmpty());
  }

  void windowStartedWithASampleShowsItsTree() {
    TFrmMain frm;
    frm.show();
    const QString wav = kSamples + "tone.wav";
    OpenWhenShown(frm, FileToOpen({"tavrel", wav, kSamples + "clip.avi"}));
    QCOMPARE(frm.model()->rowCount(), 0);  // opened by the event loop, once the window shows
    QTRY_COMPARE(window_parts::Label(frm, "statusText")->text(), QFileInfo(wav).absoluteFilePath());
    QVERIFY(frm.document());
    QCOMPARE(frm.model()->index(0, 0).data().toString(), QString("RIFF(WAVE)"));
    QVERIFY(frm.model()->rowCount(frm.model()->index(0, 0)) > 0);
  }

  void relativePathOpensAsAFullPath() {
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(kSamples));
    TFrmMain frm;
    frm.show();
    OpenWhenShown(frm, "clip.avi");
    QTRY_COMPARE(window_parts::Label(frm, "statusText")->text(),
                 QFileInfo(kSamples + "clip.avi").absoluteFilePath());
    QDir::setCurrent(before);
    QCOMPARE(frm.model()->index(0, 0).data().toString(), QString("RIFF(AVI )"));
    QCOMPARE(QString::fromStdString(frm.document()->fileDir()),
             QDir(kSamples).absolutePath() + "/");
  }

  void fileThatCannotBeShownGivesTheOpenErrorBox() {
    testing_support::TempDir dir;
    const QString path = QString::fromStdString(dir.Write("plain.txt", "not a riff file"));
    TFrmMain frm;
    frm.show();
    const SeenBox box = CatchBox([&] {
      OpenWhenShown(frm, path);
      QTest::qWait(300);
    });
    QVERIFY(box.shown);
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, QString("Not a RIFF file"));
    QCOMPARE(frm.model()->rowCount(), 0);
  }

  void noFileOpensNothing() {
    TFrmMain frm;
    frm.show();
    OpenWhenShown(frm, FileToOpen({"tavrel"}));
    QTest::qWait(50);
    QVERIFY(!frm.document());
    QVERIFY(window_parts::Label(frm, "statusText")->text().isEmpty());
  }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
