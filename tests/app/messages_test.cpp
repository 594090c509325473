// What the window says when a file is not shown: the refusal as the box's text, and below
// it the file's name and the system's reason.
#include <QtTest>

#include "gui_support.h"
#include "support/temp_dir.h"

using namespace gui_support;

namespace {

// What a caught message box showed; shown stays false when no modal message box came up while the
// action ran.
struct ErrorBox {
  bool shown = false;
  QString text, details;
};

// The timer fires only while the action runs an event loop, as a modal box's exec does. Each tick
// copies the box's text and informative text and accepts the box so the action can return. If
// several boxes appear, the last one seen wins.
ErrorBox CatchErrorBox(const std::function<void()>& action) {
  ErrorBox seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = {true, box->text(), box->informativeText()};
    box->accept();
  });
  poll.start();
  action();
  poll.stop();
  return seen;
}

}  // namespace

class MessagesTest : public QObject {
  Q_OBJECT

 private:
  testing_support::TempDir dir_;

 private slots:
  // Paths that cannot be opened get "Error opening file" with the system's reason. Files that open
  // but are too short or do not start as RIFF carry an empty reason.
  void refusalsNameTheFileAndTheReason_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const QString dir = QString::fromStdString(dir_.dir());
    QTest::newRow("missing") << dir + "missing.wav"
                             << "Error opening file"
                             << "No such file or directory";
    QTest::newRow("a folder") << dir << "Error opening file"
                              << "Is a directory";
    QTest::newRow("a device") << "/dev/null"
                              << "Error opening file"
                              << "Not a regular file";
    QTest::newRow("7 bytes") << QString::fromStdString(dir_.Write("short.wav", "RIFF\1\0\0"))
                             << "File too short to be a RIFF file"
                             << "";
    QTest::newRow("empty") << QString::fromStdString(dir_.Write("empty.wav", ""))
                           << "File too short to be a RIFF file"
                           << "";
    QTest::newRow("not RIFF") << QString::fromStdString(dir_.Write("text.wav", "plain text"))
                              << "Not a RIFF file"
                              << "";
  }
  // details.value() gives an empty string for a line that is not there. So a row with an empty
  // reason passes when the details hold only the path.
  void refusalsNameTheFileAndTheReason() {
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    TFrmMain frm;
    frm.show();
    const ErrorBox box = CatchErrorBox([&] { frm.OpenFile(path); });
    QVERIFY(box.shown);
    QCOMPARE(box.text, text);
    const QStringList details = box.details.split('\n');
    QCOMPARE(details.value(0), path);
    QCOMPARE(details.value(1), reason);
    QVERIFY(!frm.document());
  }
};

QTEST_MAIN(MessagesTest)
#include "messages_test.moc"
