// tavrel-dump and the window side by side: for every node of every sample, the dump's JSON
// holds exactly the labels, title and field items the window shows; and its exit status.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QtTest>

#include "gui_support.h"
#include "support/forms.h"
#include "support/temp_dir.h"

using namespace testing_support;
using namespace gui_support;

namespace {

struct Run {
  int exitCode = -1;
  QByteArray out, err;
};

Run Dump(const QStringList& args) {
  QProcess process;
  process.start(TAVREL_DUMP_PATH, args);
  process.waitForFinished(60000);
  return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The model's nodes in display order (the order the dump prints them in).
void Collect(const QAbstractItemModel* model, const QModelIndex& parent, QList<QModelIndex>& out) {
  for (int r = 0; r < model->rowCount(parent); ++r) {
    // The index is copied: passing out.last() would hand the recursion a reference into
    // the list it appends to.
    const QModelIndex child = model->index(r, 0, parent);
    out << child;
    Collect(model, child, out);
  }
}

}  // namespace

class DumpAgreesTest : public QObject {
  Q_OBJECT

 private slots:
  void windowAndDumpAgree_data() {
    QTest::addColumn<QString>("sample");
    for (const char* name :
         {"tone.wav", "clip.avi", "animated.webp", "still.webp", "bank.sf2", "spinner.ani",
          "drums.dls", "colours.pal", "silence.rmi", "truncated.wav"})
      QTest::newRow(name) << QString(TAVREL_SAMPLES_DIR) + name;
  }

  void windowAndDumpAgree() {
    QFETCH(QString, sample);
    const Run run = Dump({"--json", sample});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray nodes = QJsonDocument::fromJson(run.out).array();

    TFrmMain frm;
    frm.show();
    // Both look for descriptions beside the program: here, beside tavrel-dump.
    frm.appDir = QFileInfo(TAVREL_DUMP_PATH).absolutePath().toStdString() + "/";
    frm.OpenFile(sample);
    QList<QModelIndex> shown;
    Collect(frm.model(), {}, shown);
    QCOMPARE(nodes.size(), shown.size());
    for (int i = 0; i < shown.size(); ++i) {
      const QJsonObject node = nodes[i].toObject();
      Select(frm, shown[i]);
      QCOMPARE(node["text"].toString(), shown[i].data().toString());
      QCOMPARE(node["offset"].toString(), frm.lblFOfs->text());
      QCOMPARE(node["listOffset"].toString(), frm.lblCOfs->text());
      QCOMPARE(node["size"].toString(), frm.lblSize->text());
      QCOMPARE(node["subchunks"].toString(), frm.lblSub->text());
      const bool list = !frm.chkView->isHidden();
      QCOMPARE(node["title"].toString(), list ? ListTitle(frm) : QString());
      const QJsonArray fields = node["fields"].toArray();
      QCOMPARE(fields.size(), list ? FieldCount(frm) : 0);
      for (int f = 0; f < fields.size(); ++f) {
        QCOMPARE(fields[f].toObject()["name"].toString(), FieldText(frm, f, 0));
        QCOMPARE(fields[f].toObject()["value"].toString(), FieldText(frm, f, 1));
      }
    }
  }

  void refusedFilesExitWithTheWindowsText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("rifx") << QByteArray("RIFX\4\0\0\0WAVE", 12)
                          << "Big endian files are not supported";
    QTest::newRow("not riff") << QByteArray("LIST\4\0\0\0INFO", 12) << "Not a RIFF file";
    QTest::newRow("short") << QByteArray("RIF") << "Not a RIFF file";
  }

  void refusedFilesExitWithTheWindowsText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TempDir dir;
    const Run run = Dump({QString::fromStdString(dir.Write("bad", bytes.toStdString()))});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err).trimmed(), message);
    QVERIFY(run.out.isEmpty());
  }

  void missingFileAndUsage() {
    Run run = Dump({"/nonexistent/file.wav"});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err).trimmed(), QString("Error opening file"));
    run = Dump({});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith("usage: tavrel-dump"));
    run = Dump({"--help"});
    QCOMPARE(run.exitCode, 0);
  }

  void plainTextMatchesTheGoldenFile() {
    const Run run = Dump({QString(TAVREL_SAMPLES_DIR) + "tone.wav"});
    QFile golden(QString(TAVREL_GOLDEN_DIR) + "tone.wav.txt");
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(run.out, golden.readAll());
  }
};

QTEST_MAIN(DumpAgreesTest)
#include "dump_agrees_test.moc"
