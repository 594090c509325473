// Failures the window survives, and text from file names shown as it is: an exception
// escaping a handler, memory running out while a file opens, markup in a path; and the
// real program's start (its name, the room its threads take).
#include <signal.h>
#include <sys/resource.h>

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <fstream>
#include <new>
#include <stdexcept>

#include "app/chunk_tree_model.h"
#include "app/field_list_model.h"
#include "app/guarded_call.h"
#include "app/tavrel_application.h"
#include "gui_support.h"
#include "inspector/field_rows.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

const Bytes kWav = List("RIFF", "WAVE", {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(64, 7))});

long StatusKiB(const QString& file, const char* field) {
  std::ifstream status(file.toStdString());
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}

// Whether the label shows its text literally: the ink of its widest line spans what the
// font gives that line as plain characters. As markup, "<b>" and "<img src=x>" would
// vanish or become a picture, and the ink would be narrower or different.
bool LooksPlain(QLabel* label) {
  const QImage image = label->grab().toImage();
  const QRgb background = image.pixel(image.width() - 1, 0);
  int left = image.width(), right = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 80) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  int widest = 0;
  for (const QString& line : label->text().split('\n'))
    widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
  const int ink = right - left + 1;
  return ink > widest - 6 && ink <= widest + 1;
}

// The text label of the first message box that `action` opens.
struct BoxLabel {
  bool shown = false;
  bool plain = false;
  QString text;
};
BoxLabel ReadBoxLabel(const std::function<void()>& action) {
  BoxLabel seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    seen = {true, label && LooksPlain(label), label ? label->text() : QString()};
    box->accept();
  });
  poll.start();
  action();
  poll.stop();
  return seen;
}

}  // namespace

class FailureTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;

 private slots:
  void init() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Norquin", "Tavrel").clear();
  }

  void exceptionInAHandlerIsShownAndTheWindowGoesOn() {
    const QString wav = QString::fromStdString(dir_.Write("tone.wav", kWav));
    TFrmMain frm;
    frm.show();
    frm.OpenFile(wav);
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    QCOMPARE(frm.model()->rowCount(), 1);
    const SeenBox seen = CatchBox([&] {
      QTimer::singleShot(0, &frm, [] { throw std::runtime_error("broken <b>here</b>"); });
      QTest::qWait(50);
    });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString("Tavrel"));
    QCOMPARE(seen.text, QString("broken <b>here</b>"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    // Only reported: the file stays shown and usable.
    QCOMPARE(frm.model()->rowCount(), 1);
    QVERIFY(frm.document());
    QCOMPARE(window_parts::Label(frm, "statusText")->text(), wav);
    QCOMPARE(window_parts::Label(frm, "lblFOfs")->text(), QString("36"));
    frm.OpenFile(wav);
    QCOMPARE(frm.model()->rowCount(), 1);
    // Exit still writes the settings.
    window_parts::Action(frm, "itmExit")->trigger();
    QVERIFY(!frm.isVisible());
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Norquin", "Tavrel");
    QVERIFY(store.contains("WinSize"));
    QVERIFY(store.contains("FontHeight"));
  }

  // A file of two million empty chunks needs 48 MB of tree: with the address space held
  // to 32 MB above what the window uses, the walk runs out of memory. It stops there and
  // the window shows the tree so far, ended by "Error", with the reason as a problem.
  void runningOutOfMemoryWhileOpeningShowsTheTreeSoFar_data() {
    QTest::addColumn<int>("progressAfterMs");
    QTest::newRow("progress after half a second") << 500;
    // The progress dialog is painted while the walk uses up the address space.
    QTest::newRow("progress shown at once") << 0;
  }
  void runningOutOfMemoryWhileOpeningShowsTheTreeSoFar() {
    QFETCH(int, progressAfterMs);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer cannot run under an address-space limit");
#endif
    constexpr int kChunks = 2000000;
    Bytes file;
    PutLe32(file, 0x46464952u);
    PutLe32(file, 4 + kChunks * 8);
    const Bytes type = Raw("WAVE");
    file.insert(file.end(), type.begin(), type.end());
    for (int i = 0; i < kChunks; ++i) {
      const Bytes empty = Chunk("JUNK", {});
      file.insert(file.end(), empty.begin(), empty.end());
    }
    const QString big = QString::fromStdString(dir_.Write("big.wav", file));
    file = {};
    TFrmMain frm;
    frm.setOpenProgress(progressAfterMs, riff::WalkProgress::kEvery);
    frm.show();
    QTest::qWait(10);
    rlimit before{};
    QVERIFY(getrlimit(RLIMIT_AS, &before) == 0);
    rlimit lowered = before;
    lowered.rlim_cur = rlim_t(StatusKiB("/proc/self/status", "VmSize:") + 32 * 1024) * 1024;
    QVERIFY(setrlimit(RLIMIT_AS, &lowered) == 0);
    const SeenBox seen = CatchBox([&] { frm.OpenFile(big); });
    setrlimit(RLIMIT_AS, &before);
    QVERIFY(!seen.shown);
    QVERIFY(frm.document());
    QCOMPARE(frm.model()->rowCount(), 2);
    QCOMPARE(frm.model()->index(0, 0).data().toString(), QString("RIFF(WAVE)"));
    QCOMPARE(frm.model()->index(1, 0).data().toString(), QString("Error"));
    // Every child the walk kept, not only the window of them the view is handed.
    const int kept =
        int(frm.model()->tree().ChildCount(ChunkTreeModel::NodeOf(frm.model()->index(0, 0))));
    QVERIFY2(kept > 0 && kept < kChunks, qPrintable(QString::number(kept)));
    auto* problems = frm.findChild<QToolButton*>("btnProblems");
    QVERIFY(problems && problems->isVisible());
    QString listed;
    QTimer::singleShot(0, [&] {
      auto* menu = frm.findChild<QMenu*>("mnuProblems");
      for (QAction* action : menu->actions()) listed += action->text() + "\n";
      menu->close();
    });
    problems->click();
    // The walk stops at the header of the first chunk it had no room for.
    QVERIFY2(
        listed.contains(
            QString("the walk stopped at offset %1: not enough memory").arg(12 + qint64(kept) * 8)),
        qPrintable(listed));
    frm.OpenFile(QString::fromStdString(dir_.Write("after.wav", kWav)));
    QCOMPARE(frm.model()->rowCount(), 1);
    QVERIFY(!problems->isVisible());
  }

  // Memory running out in a handler that is none of the window's steps still reaches the
  // box; the application only reports it, and the file stays shown and usable.
  void runningOutOfMemoryInAHandlerIsShown() {
    const QString wav = QString::fromStdString(dir_.Write("tone.wav", kWav));
    TFrmMain frm;
    frm.show();
    frm.OpenFile(wav);
    const SeenBox seen = CatchBox([&] {
      QTimer::singleShot(0, &frm, [] { throw std::bad_alloc(); });
      QTest::qWait(50);
    });
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, QString("Out of memory."));
    QCOMPARE(frm.model()->rowCount(), 1);
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    QCOMPARE(window_parts::Label(frm, "lblSize")->text(), QString("64"));
  }

  // A step of the window that fails is undone by the step itself and shown; Qt's frames
  // never see the exception, and what the undoing throws in turn is dropped.
  void aFailedStepIsUndoneAndShown() {
    bool undone = false;
    const SeenBox seen = CatchBox([&] {
      GuardedCall([] { throw std::runtime_error("the step failed"); },
                  [&] {
                    undone = true;
                    throw std::bad_alloc();
                  });
    });
    QVERIFY(undone);
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, QString("the step failed"));
  }

  // Rows are decoded while Qt paints. A row that cannot be is drawn empty; the failure is
  // shown once the painting is over, one box for all the rows that failed.
  void rowsThatFailToDecodeAreReportedAfterPainting() {
    struct FailingRows final : inspector::FieldRows {
      uint64_t size() const override { return 3; }
      inspector::FieldItem Row(uint64_t index) override {
        if (index == 0) return inspector::FieldItem("Good", "1");
        throw std::runtime_error("row " + std::to_string(index) + " cannot be read");
      }
    };
    FieldListModel model;
    model.Show(std::make_shared<FailingRows>(), "Rows");
    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    int boxes = 0;
    QString text;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      ++boxes;
      text = box->text();
      box->accept();
    });
    poll.start();
    QImage painted(view.size(), QImage::Format_RGB32);
    view.render(&painted);  // no box from inside the painting
    QCOMPARE(boxes, 0);
    QCOMPARE(model.index(0, 1).data().toString(), QString("1"));
    QCOMPARE(model.index(1, 1).data().toString(), QString());
    QTest::qWait(100);
    view.render(&painted);  // painted again once the box is gone: no second box
    QTest::qWait(100);
    poll.stop();
    QCOMPARE(boxes, 1);
    QCOMPARE(text, QString("row 1 cannot be read"));
  }

  // Names from the file system are shown as they are, never taken for markup.
  void namesAreShownAsPlainText() {
    for (const QString& name : {QString("take <b>one.wav"), QString("<img src=x>.wav")}) {
      const QString path = QString::fromStdString(dir_.Write(name.toStdString(), kWav));
      TFrmMain frm;
      frm.resize(900, 300);
      frm.show();
      frm.OpenFile(path);
      QCOMPARE(window_parts::Label(frm, "statusText")->text(), path);
      QVERIFY(LooksPlain(window_parts::Label(frm, "statusText")));

      frm.setHelpFile(path + "/Tavrel.hlp");  // the help box names the missing file
      const BoxLabel help = ReadBoxLabel([&] { window_parts::Action(frm, "itmHelp")->trigger(); });
      QVERIFY(help.shown);
      QVERIFY(help.text.endsWith(frm.helpFile()));
      QVERIFY(help.plain);

      const BoxLabel thrown = ReadBoxLabel([&] {
        QTimer::singleShot(0, &frm, [&] { throw std::runtime_error(path.toStdString()); });
        QTest::qWait(50);
      });
      QVERIFY(thrown.shown);
      QCOMPARE(thrown.text, path);
      QVERIFY(thrown.plain);
    }
  }

  // The real program keeps its name and runs its window on the main thread: no thread of
  // its own with a large stack. Under an address-space limit of 3,000,000 KiB it still
  // starts Qt's threads.
  void theProgramKeepsItsNameAndSmallThreads_data() {
    QTest::addColumn<QString>("limit");
    QTest::newRow("no limit") << QString("true");
    QTest::newRow("ulimit -v 3000000") << QString("ulimit -v 3000000");
  }
  void theProgramKeepsItsNameAndSmallThreads() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer maps terabytes of shadow memory");
#endif
    QFETCH(QString, limit);
    QProcess program;
    program.start("sh", {"-c", limit + " && exec \"$0\"", TAVREL_PATH});
    QVERIFY(program.waitForStarted());
    const QString proc = QString("/proc/%1/").arg(program.processId());
    long threads = 0;
    for (int i = 0; i < 300 && threads < 2; ++i) {
      QTest::qWait(10);
      threads = StatusKiB(proc + "status", "Threads:");
    }
    QTest::qWait(300);  // the window up and idle
    QFile comm(proc + "comm");
    QVERIFY(comm.open(QIODevice::ReadOnly));
    const QByteArray name = comm.readAll().trimmed();
    const long mappedKiB = StatusKiB(proc + "status", "VmSize:");
    threads = StatusKiB(proc + "status", "Threads:");
    program.kill();
    program.waitForFinished();
    QCOMPARE(name, QByteArray("tavrel"));
    QVERIFY(threads >= 2);
    // The libraries and 8 MiB stacks: far from the 1 GiB a window thread would reserve.
    QVERIFY2(mappedKiB < 1024 * 1024, qPrintable(QString::number(mappedKiB)));
  }

  // A file of 30,000,000 chunks under an address-space limit of 3,000,000 KiB: the real
  // program opens it or says "Out of memory.", and in either case comes back to its event
  // loop (it waits in poll), never to a thread waiting forever on a lock.
  void thirtyMillionChunksUnderALimitNeverHang() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer maps terabytes of shadow memory");
#endif
    TempDir dir;
    const std::string path = dir.dir() + "many.avi";
    {
      constexpr uint32_t kChunks = 30000000;
      std::ofstream out(path, std::ios::binary);
      const Bytes head = Cat({Raw("RIFF"), Le32(4 + kChunks * 8), Raw("AVI ")});
      out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
      std::string block;
      for (int i = 0; i < 1000000; ++i) block.append("00dc\0\0\0\0", 8);
      for (uint32_t written = 0; written < kChunks; written += 1000000) out << block;
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start("sh", {"-c", "ulimit -v 3000000 && exec \"$0\" \"$1\"", TAVREL_PATH,
                         QString::fromStdString(path)});
    QVERIFY(program.waitForStarted());
    const QString proc = QString("/proc/%1/").arg(program.processId());
    QByteArray wchan;
    for (int i = 0; i < 600 && program.state() == QProcess::Running; ++i) {
      QTest::qWait(100);
      QFile file(proc + "wchan");
      wchan = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
      const long rssKiB = StatusKiB(proc + "status", "VmRSS:");
      if (wchan.contains("poll") && rssKiB > 500 * 1024) break;  // walked, and idle
    }
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished();
    QVERIFY2(running, "the program ended");
    QVERIFY2(wchan.contains("poll"), wchan.constData());
  }
};

int main(int argc, char** argv) {
  TavrelApplication app(argc, argv);
  FailureTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "failure_test.moc"
