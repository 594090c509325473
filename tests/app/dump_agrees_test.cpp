// tavrel-dump and the window side by side: for every node of every sample, the dump's JSON
// holds exactly the labels, title and field items the window shows, the numbers as numbers
// and null where a label reads "n/a"; refused files carry the window's box text.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QtTest>

#include "gui_support.h"
#include "inspector/display_text.h"
#include "support/forms.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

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

// A label's text from the JSON value the dump gives for it: a number, or null for "n/a".
QString LabelOf(const QJsonValue& value) {
  if (value.isNull()) return "n/a";
  if (!value.isDouble()) return "<not a number>";
  return QString::number(qint64(value.toDouble()));
}

// The four bytes at `offset` of a file as text, as the dump gives a chunk id.
QString CodeAt(const QByteArray& file, qint64 offset) {
  return QString::fromLatin1(file.mid(offset, 4));
}

bool IsAscii(const QByteArray& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

const char* const kSamples[] = {"tone.wav",    "clip.avi",     "animated.webp", "still.webp",
                                "bank.sf2",    "spinner.ani",  "drums.dls",     "colours.pal",
                                "silence.rmi", "truncated.wav"};

}  // namespace

class DumpAgreesTest : public QObject {
  Q_OBJECT

  // Runs the dump on a file and holds its JSON against the window, node by node.
  static void CompareWithWindow(const QString& sample, bool damaged) {
    const Run run = Dump({"--json", sample});
    QCOMPARE(run.exitCode, damaged ? 1 : 0);
    QVERIFY(run.out.endsWith("\n"));
    QCOMPARE(run.out.count('\n'), 1);  // one file, one line
    QJsonParseError parseError;
    const QJsonObject record = QJsonDocument::fromJson(run.out, &parseError).object();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QCOMPARE(record["file"].toString(), sample);
    QCOMPARE(record["status"].toString(), QString(damaged ? "damaged" : "ok"));
    QCOMPARE(record["error"].isNull(), !damaged);
    QCOMPARE(record["problems"].toArray().isEmpty(), !damaged);
    const QJsonArray nodes = record["nodes"].toArray();

    QFile file(sample);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(qint64(record["size"].toDouble()), qint64(bytes.size()));

    TFrmMain frm;
    frm.show();
    // Both look for descriptions beside the program: here, beside tavrel-dump.
    frm.setDataDir(QFileInfo(TAVREL_DUMP_PATH).absolutePath().toStdString() + "/");
    frm.OpenFile(sample);
    QList<QModelIndex> shown;
    Collect(frm.model(), {}, shown);
    QCOMPARE(nodes.size(), shown.size());
    for (int i = 0; i < shown.size(); ++i) {
      const QJsonObject node = nodes[i].toObject();
      Select(frm, shown[i]);
      const QString text = shown[i].data().toString();
      // The window writes out control characters, as the dump's plain text does.
      QCOMPARE(
          QString::fromStdString(inspector::ControlsEscaped(node["text"].toString().toStdString())),
          text);
      QCOMPARE(LabelOf(node["offset"]), window_parts::Label(frm, "lblFOfs")->text());
      QCOMPARE(LabelOf(node["listOffset"]), window_parts::Label(frm, "lblCOfs")->text());
      // The size label starts with the size as stored; the part the file holds follows it
      // where the chunk runs past the end (checked against the file below).
      const QString sizeLabel = window_parts::Label(frm, "lblSize")->text();
      const QString storedSize = sizeLabel.section(' ', 0, 0);
      QCOMPARE(LabelOf(node["size"]), storedSize);
      QCOMPARE(LabelOf(node["subchunks"]), window_parts::Label(frm, "lblSub")->text());
      const bool list = !window_parts::ChkView(frm)->isHidden();
      QCOMPARE(node["title"].toString(), list ? ListTitle(frm) : QString());
      const QJsonArray fields = node["fields"].toArray();
      QCOMPARE(fields.size(), list ? FieldCount(frm) : 0);
      for (int f = 0; f < fields.size(); ++f) {
        QCOMPARE(fields[f].toObject()["name"].toString(), FieldText(frm, f, 0));
        QCOMPARE(fields[f].toObject()["text"].toString(), FieldText(frm, f, 1));
      }

      // The keys the window has no label for, against the file's bytes.
      const qint64 offset = qint64(node["offset"].toDouble());
      const bool error = text == "Error";
      const bool container = !error && (node["id"] == "RIFF" || node["id"] == "LIST");
      QCOMPARE(node["id"].isNull(), error);
      QCOMPARE(node["listType"].isNull(), !container);
      const QString id = node["id"].toString(), listType = node["listType"].toString();
      // A chunk's id: its four bytes in both, the window's with control characters written
      // out (as display text, four bytes may be fewer characters).
      const auto cut = [](const QString& code) { return code.section(QChar(0), 0, 0); };
      const auto shown = [](const QString& code) {
        return QString::fromStdString(inspector::ControlsEscaped(code.toStdString()));
      };
      if (!error && !container) QCOMPARE(shown(id), text);
      if (container) {
        QCOMPARE(text, id + "(" + (listType.contains(QChar(0)) ? cut(listType) : listType + ")"));
      }
      // ASCII bytes stand in the JSON as they are in the file.
      if (!error && IsAscii(bytes.mid(offset, 4))) QCOMPARE(id, CodeAt(bytes, offset));
      if (container && IsAscii(bytes.mid(offset + 8, 4)))
        QCOMPARE(listType, CodeAt(bytes, offset + 8));
      const qint64 sizeField = qint64(node["sizeField"].toDouble());
      QCOMPARE(sizeField, qint64(qFromLittleEndian<quint32>(bytes.constData() + offset + 4)));
      const bool listLabels = container || error;  // the "Error" node shows the RIFF header
      QCOMPARE(qint64(node["size"].toDouble()), listLabels ? sizeField - 4 : sizeField);
      const qint64 dataOffset = qint64(node["dataOffset"].toDouble());
      QCOMPARE(dataOffset, offset + (listLabels ? 12 : 8));
      const qint64 size = qint64(node["size"].toDouble());
      const qint64 inFile = std::max<qint64>(0, bytes.size() - dataOffset);
      if (sizeLabel != storedSize) {
        QVERIFY2(inFile < size, qPrintable(sizeLabel));
        QCOMPARE(sizeLabel, QString("%1 (%2 in the file)").arg(storedSize).arg(inFile));
      } else {
        // Whole in the file, or the "Error" node, which shows the RIFF header as stored.
        QVERIFY2(error || size <= inFile, qPrintable(sizeLabel));
      }
    }
  }

 private slots:
  void windowAndDumpAgree_data() {
    QTest::addColumn<QString>("sample");
    for (const char* name : kSamples) QTest::newRow(name) << QString(TAVREL_SAMPLES_DIR) + name;
  }

  void windowAndDumpAgree() {
    QFETCH(QString, sample);
    CompareWithWindow(sample, sample.endsWith("truncated.wav"));
  }

  // Files made to reach the corners: sizes below 4 and with the top bit, odd sizes, a
  // RIFF inside a LIST, ids that are not UTF-8 or hold C1 controls, list types cut by NUL.
  void craftedFilesAgree_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");
    auto add = [](const char* name, const Bytes& file, bool damaged) {
      QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(file.data()),
                                        qsizetype(file.size()))
                          << damaged;
    };
    add("list of size 0", List("RIFF", "WAVE", {Chunk("LIST", {}, 0)}), true);
    add("list of size 4", List("RIFF", "WAVE", {List("LIST", "INFO", {})}), false);
    add("odd RIFF size", Cat({Raw("RIFF"), Le32(5), Raw("WAVEx")}), true);
    add("RIFF inside LIST",
        List("RIFF", "WAVE", {List("LIST", "outr", {List("RIFF", "innr", {Chunk("leaf", {})})})}),
        false);
    add("top-bit leaf size", List("RIFF", "WAVE", {Chunk("big ", {}, 0x80000001u, false)}), true);
    add("size 0xFFFFFFFF", List("RIFF", "WAVE", {Chunk("full", {}, 0xFFFFFFFFu, false)}), true);
    add("id not UTF-8 and C1",
        List("RIFF", "WAVE", {Chunk("\xE9t\x9D\x81", Raw("ab")), Chunk("\xC2\x9D\x1B[", {})}),
        false);
    add("list type cut by NUL",
        List("RIFF", "WAVE", {List("LIST", std::string_view("ab\0\0", 4), {Chunk("kid ", {})})}),
        false);
    add("ends inside a header", Cat({List("RIFF", "WAVE", {Chunk("data", Raw("abcd"))}, 30)}),
        true);
  }

  void craftedFilesAgree() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    TempDir dir;
    CompareWithWindow(QString::fromStdString(dir.Write("crafted.riff", bytes.toStdString())),
                      damaged);
  }

  void severalFilesGiveOneLineEachInOrder() {
    QStringList args{"--json"};
    for (const char* name : kSamples) args << QString(TAVREL_SAMPLES_DIR) + name;
    const Run run = Dump(args);
    QCOMPARE(run.exitCode, 1);  // truncated.wav is damaged
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.size(), int(std::size(kSamples)) + 1);
    QVERIFY(lines.last().isEmpty());
    for (int i = 0; i < int(std::size(kSamples)); ++i) {
      const QJsonObject record = QJsonDocument::fromJson(lines[i]).object();
      QCOMPARE(record["file"].toString(), args[i + 1]);
      // The same line as a run of its own.
      QCOMPARE(lines[i] + "\n", Dump({"--json", args[i + 1]}).out);
    }
    QCOMPARE(QString::fromUtf8(run.err),
             "tavrel-dump: " + args.last() + ": The chunk structure is damaged\n");
  }

  void refusedFilesCarryTheWindowsText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("rifx") << QByteArray("RIFX\4\0\0\0WAVE", 12);
    QTest::newRow("not riff") << QByteArray("LIST\4\0\0\0INFO", 12);
    QTest::newRow("missing") << QByteArray();  // no file is written
  }

  void refusedFilesCarryTheWindowsText() {
    QFETCH(QByteArray, bytes);
    TempDir dir;
    const QString path = QString::fromStdString(dir.dir()) + "bad";
    if (!bytes.isEmpty()) dir.Write("bad", bytes.toStdString());
    TFrmMain frm;
    frm.show();
    const SeenBox box = CatchBox([&] { frm.OpenFile(path); });
    QVERIFY(box.shown);

    const Run run = Dump({"--json", path});
    QCOMPARE(run.exitCode, 2);
    const QJsonObject record = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(record["status"].toString(), QString("refused"));
    // The window's text, with the system's reason where the file could not be opened.
    const QString error = box.text + (bytes.isEmpty() ? ": No such file or directory" : "");
    QCOMPARE(record["error"].toString(), error);
    QCOMPARE(record["nodes"].toArray().size(), 0);
    QCOMPARE(QString::fromUtf8(run.err), "tavrel-dump: " + path + ": " + error + "\n");
  }

  void shortFileIsRefusedByBoth() {
    TempDir dir;
    const QString path = QString::fromStdString(dir.Write("short", std::string("RIF")));
    TFrmMain frm;
    frm.show();
    QCOMPARE(CatchBox([&] { frm.OpenFile(path); }).text,
             QString("File too short to be a RIFF file"));
    const Run run = Dump({path});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(QString::fromUtf8(run.err), "tavrel-dump: " + path + ": File too short\n");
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
