// The viewer's command line: the file named on it opens in the shown window, as File > Open
// would; --version and --help answer without a window.
#include "app/command_line.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QtTest>
#include <sstream>
#include <vector>

#include "gui_support.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace gui_support;

namespace {

// Sample names are appended to this directly (kSamples + "tone.wav"), so the tests rely on the
// directory macro ending in a separator.
const QString kSamples = QString::fromUtf8(TAVREL_SAMPLES_DIR);

// Converts Qt's argument list to the std::string vector that FileToOpen and RefuseUnknownOption
// take, each through toStdString (UTF-8); the type from testing_support is qualified elsewhere
// because this function takes the bare name.
std::vector<std::string> Bytes(const QStringList& arguments) {
  std::vector<std::string> out;
  for (const QString& a : arguments) out.push_back(a.toStdString());
  return out;
}

// A minimal RIFF(WAVE) holding one 16-byte fmt chunk, as a std::string so TempDir::Write can take
// it.
std::string kWavBytes() {
  const testing_support::Bytes b = testing_support::List(
      "RIFF", "WAVE", {testing_support::Chunk("fmt ", testing_support::Bytes(16, 1))});
  return std::string(b.begin(), b.end());
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs an argument list with the file expected: the first argument that is not an
  // option, where "--" ends the options and a lone "-" counts as a file.
  void fileToOpen_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no argument") << QStringList{} << QString();
    QTest::newRow("one file") << QStringList{"a.wav"} << "a.wav";
    QTest::newRow("several files: the first") << QStringList{"a.wav", "b.avi"} << "a.wav";
    QTest::newRow("options are passed over") << QStringList{"-reverse", "--x", "a.wav"} << "a.wav";
    QTest::newRow("after -- a file may start with -")
        << QStringList{"--", "-a.wav", "b.wav"} << "-a.wav";
    QTest::newRow("-- alone") << QStringList{"--"} << QString();
    QTest::newRow("- is a file") << QStringList{"-"} << "-";
    QTest::newRow("a space in the name") << QStringList{"my song.wav"} << "my song.wav";
  }
  // For example {"-reverse", "--x", "a.wav"}: both dashed arguments are passed over and "a.wav" is
  // returned.
  void fileToOpen() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(FileToOpen(Bytes(arguments))), expected);
  }

  // What Qt leaves of the command line: an option there is one nobody takes.
  void unknownOptionsAreRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
    // Status -1 means the arguments are accepted and nothing is written; 2 means refused, with the
    // message on the error stream.
    QTest::newRow("a file") << QStringList{"a.wav"} << -1 << "";
    QTest::newRow("-x") << QStringList{"-x", "a.wav"} << 2 << "tavrel: unknown option '-x'\n";
    QTest::newRow("--nope after a file")
        << QStringList{"a.wav", "--nope"} << 2 << "tavrel: unknown option '--nope'\n";
    QTest::newRow("after --") << QStringList{"--", "-x"} << -1 << "";
    QTest::newRow("- alone") << QStringList{"-"} << -1 << "";
  }
  void unknownOptionsAreRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, printed);
    std::ostringstream err;
    QCOMPARE(RefuseUnknownOption(Bytes(arguments), err), status);
    QVERIFY2(QString::fromStdString(err.str()).startsWith(printed), err.str().c_str());
    // startsWith("") holds for any text, so an empty expectation needs this separate check that
    // nothing was written.
    if (printed.isEmpty()) QVERIFY(err.str().empty());
  }

  // The real program: -h answers like --help, an unknown option ends it at once with
  // status 2 and shows no window.
  void theProgramAnswersAndRefuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outStart");
    QTest::addColumn<QString>("errStart");
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "usage: tavrel [FILE]\n"
                        << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "usage: tavrel [FILE]\n"
                            << "";
    // Both refusal rows end the process with status 2 before a window exists, so waitForFinished
    // returns instead of timing out.
    QTest::newRow("-x") << QStringList{"-x"} << 2 << ""
                        << "tavrel: unknown option '-x'";
    // QApplication takes -reverse itself, so only --bogus is left for the option check.
    QTest::newRow("Qt's own option is taken, the unknown one not")
        << QStringList{"-reverse", "--bogus"} << 2 << ""
        << "tavrel: unknown option '--bogus'";
  }
  void theProgramAnswersAndRefuses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, outStart);
    QFETCH(QString, errStart);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the process start a GUI application without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(TAVREL_PATH, arguments);
    // A window would keep it running.
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(outStart.isEmpty() || out.startsWith(outStart), qPrintable(out));
    QVERIFY2(errStart.isEmpty() || err.contains(errStart), qPrintable(err));
    // As with startsWith above, an empty expected output is checked for emptiness here.
    if (outStart.isEmpty()) QVERIFY(out.isEmpty());
  }

  // A name that is not valid UTF-8 is opened by its bytes.
  void nameInNoEncodingOpens() {
    testing_support::TempDir dir;
    // Write returns the path as raw bytes, which go to FileToOpen unchanged, never through a
    // QString.
    const std::string bytes = dir.Write(std::string("b\xE9\xFF.wav"), kWavBytes());
    TFrmMain frm;
    frm.show();
    // The open runs through the event loop, so QTRY_VERIFY waits for the document; CatchBox
    // records any message box shown meanwhile, and its text is printed if one appears.
    const SeenBox box = CatchBox([&] {
      OpenWhenShown(frm, FileToOpen({bytes}));
      QTRY_VERIFY(frm.document() != nullptr);
    });
    QVERIFY2(!box.shown, qPrintable(box.text));
    QCOMPARE(frm.model()->index(0, 0).data().toString(), QString("RIFF(WAVE)"));
  }

  void infoOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printedStart");
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QString("tavrel " TAVREL_PROJECT_VERSION "\n");
    // --version is answered even after a file name.
    QTest::newRow("--version after a file")
        << QStringList{"a.wav", "--version"} << 0 << QString("tavrel " TAVREL_PROJECT_VERSION "\n");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "usage: tavrel [FILE]\n";
    QTest::newRow("a file") << QStringList{"a.wav"} << -1 << "";
    QTest::newRow("no argument") << QStringList{} << -1 << "";
    // After "--" the same word is a file name, so nothing is answered.
    QTest::newRow("a file named --version after --") << QStringList{"--", "--version"} << -1 << "";
  }
  void infoOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, printedStart);
    // argv[0] is the program name, as in a real main; the UTF-8 arrays stay alive in this vector,
    // and pointers are taken only after every push_back, so no reallocation can leave them
    // dangling.
    std::vector<QByteArray> bytes{"tavrel"};
    for (const QString& a : arguments) bytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    // The argv array ends with a null pointer, which argc does not count.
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
    // Two files are given; FileToOpen picks the first, so the tree must show the WAVE sample, not
    // the AVI.
    OpenWhenShown(frm, FileToOpen(Bytes({wav, kSamples + "clip.avi"})));
    QCOMPARE(frm.model()->rowCount(), 0);  // opened by the event loop, once the window shows
    // The status bar shows the opened file's absolute path once the queued open has run.
    QTRY_COMPARE(window_parts::Label(frm, "statusText")->text(), QFileInfo(wav).absoluteFilePath());
    QVERIFY(frm.document());
    QCOMPARE(frm.model()->index(0, 0).data().toString(), QString("RIFF(WAVE)"));
    QVERIFY(frm.model()->rowCount(frm.model()->index(0, 0)) > 0);
  }

  void relativePathOpensAsAFullPath() {
    // The current directory is changed so the bare name resolves against the samples, and restored
    // once the file has opened.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(kSamples));
    TFrmMain frm;
    frm.show();
    OpenWhenShown(frm, "clip.avi");
    QTRY_COMPARE(window_parts::Label(frm, "statusText")->text(),
                 QFileInfo(kSamples + "clip.avi").absoluteFilePath());
    QDir::setCurrent(before);
    QCOMPARE(frm.model()->index(0, 0).data().toString(), QString("RIFF(AVI )"));
    // fileDir gives the absolute directory with a trailing slash.
    QCOMPARE(QString::fromStdString(frm.document()->fileDir()),
             QDir(kSamples).absolutePath() + "/");
  }

  void fileThatCannotBeShownGivesTheOpenErrorBox() {
    testing_support::TempDir dir;
    const QString path = QString::fromStdString(dir.Write("plain.txt", "not a riff file"));
    TFrmMain frm;
    frm.show();
    const SeenBox box = CatchBox([&] {
      OpenWhenShown(frm, path.toStdString());
      // A fixed wait gives the event loop time to run the delayed open and show its error box
      // inside CatchBox.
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
    OpenWhenShown(frm, FileToOpen({}));
    // A short wait lets any queued open run before checking that none happened.
    QTest::qWait(50);
    QVERIFY(!frm.document());
    QVERIFY(window_parts::Label(frm, "statusText")->text().isEmpty());
  }
};

// QTEST_MAIN creates the application and runs each private slot, data rows first.
QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
