// The window on crafted files: deep nesting, files changing under it, hostile
// description files, and the promise never to write the shown file.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "gui_support.h"
#include "hexview/hex_view.h"
#include "support/description_text.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

// Opens in binary mode so the bytes compare exactly. If the file cannot be opened, the iterator
// range is empty and so is the result.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Visits every node of the model.
void ForEachNode(const QAbstractItemModel* model,
                 const std::function<void(const QModelIndex&)>& visit) {
  // Walks with an explicit stack rather than by recursion, so deep nesting does not grow the call
  // stack. The invalid index stands for the root, whose children are the top-level rows. Each
  // parent's children are visited in row order, but their subtrees are taken last-pushed first.
  std::vector<QModelIndex> todo{QModelIndex()};
  while (!todo.empty()) {
    const QModelIndex parent = todo.back();
    todo.pop_back();
    for (int r = 0; r < model->rowCount(parent); ++r) {
      const QModelIndex child = model->index(r, 0, parent);
      visit(child);
      todo.push_back(child);
    }
  }
}

}  // namespace

class HostileTest : public QObject {
  Q_OBJECT

 private:
  // Scratch directory shared by the test functions; files the tests open are written into it.
  TempDir dir_;

 private slots:
  // One list nested a million times. The window must open it, reach the innermost node and show
  // it. Expanding all below it must stop after a bounded number of levels.
  void millionNestedListsOpen() {
    constexpr uint32_t kDepth = 1000000;
    TFrmMain frm;
    frm.show();
    // The test expects the innermost node at 12 bytes per level of nesting, so at 1000000 * 12 =
    // 12000000.
    frm.OpenFile(QString::fromStdString(dir_.Write("deep.riff", DeepNest(kDepth))));
    QCOMPARE(frm.model()->rowCount(), 1);
    QModelIndex deepest = frm.model()->index(0, 0);
    while (frm.model()->rowCount(deepest) > 0) deepest = frm.model()->index(0, 0, deepest);
    QCOMPARE(deepest.data(Qt::UserRole).toULongLong(), qulonglong(kDepth) * 12);
    // What selecting it runs; making it current in the view would also expand a million
    // ancestors, which no user does by hand.
    frm.ShowNode(deepest);
    QCOMPARE(window_parts::Label(frm, "lblFOfs")->text(), QString::number(qulonglong(kDepth) * 12));
    QCOMPARE(window_parts::Label(frm, "lblCOfs")->text(), QString("0"));
    QCOMPARE(window_parts::Label(frm, "lblSub")->text(), QString("0"));
    // A million lists that share one list type cost a single description lookup.
    QCOMPARE(frm.document()->tables().numListDefs, 1u);  // one list type, looked up once

    // "Expand all below" opens a bounded number of levels per press.
    const QModelIndex root = frm.model()->index(0, 0);
    Select(frm, root);
    window_parts::Tree(frm)->setFocus();
    // Asterisk is the tree view's key for expanding everything below the current item.
    QTest::keyClick(window_parts::Tree(frm), Qt::Key_Asterisk);
    QModelIndex level = root;
    int expanded = 0;
    // Counts how many consecutive first children from the root are expanded; the first one not
    // expanded ends the count.
    while (window_parts::Tree(frm)->isExpanded(level)) {
      ++expanded;
      level = frm.model()->index(0, 0, level);
    }
    // Either count is accepted, depending on whether the root's own expansion is counted among the
    // 64 levels.
    QVERIFY(expanded >= 64 && expanded <= 65);
  }

  // Visits every node in both display modes, scrolling each dump to its end and painting it. After
  // the window is closed, the file's bytes and modification time must be unchanged.
  void viewerNeverWritesTheShownFile() {
    const Bytes wav = List("RIFF", "WAVE",
                           {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(5000, 7)),
                            List("LIST", "INFO", {Chunk("INAM", Raw("x"))})});
    const std::string path = dir_.Write("keep.wav", wav);
    // Taken before the window exists, so any write during opening, showing or closing would change
    // the time.
    struct stat before {};
    ::stat(path.c_str(), &before);
    const std::string bytes = ReadAll(path);
    {
      TFrmMain frm;
      frm.show();
      frm.OpenFile(QString::fromStdString(path));
      // The first pass runs in the normal mode; triggering itmHex at the end of it switches Hex
      // View on for the second pass.
      for (int mode = 0; mode < 2; ++mode) {
        ForEachNode(frm.model(), [&](const QModelIndex& node) {
          Select(frm, node);
          // Scrolls only when the bar is shown; going to its maximum makes the dump read the
          // chunk's last bytes.
          if (!window_parts::Bar(frm)->isHidden())
            window_parts::Bar(frm)->setValue(window_parts::Bar(frm)->maximum());
          window_parts::HexView(frm)->repaint();
        });
        window_parts::Action(frm, "itmHex")->trigger();
      }
      // Closed inside the block, so closing and destruction both happen before the file is checked
      // again.
      frm.close();
    }
    struct stat after {};
    ::stat(path.c_str(), &after);
    QCOMPARE(ReadAll(path), bytes);
    // st_mtim is the POSIX nanosecond timestamp, so even a write within the same second is caught.
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  }

  // Changes the file under an open window. It truncates the file, then deletes it, and the views
  // must reflect what can still be read.
  void fileTruncatedWhileShown() {
    const Bytes wav =
        List("RIFF", "WAVE", {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(64, 0x41))});
    const std::string path = dir_.Write("shrink.wav", wav);
    TFrmMain frm;
    frm.resize(800, 480);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.OpenFile(QString::fromStdString(path));
    // The RIFF header (12 bytes) and the fmt chunk (8 + 16) end at 36, so a length of 40 keeps
    // only half of the data chunk's 8-byte header.
    QVERIFY(::truncate(path.c_str(), 40) == 0);
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    QCOMPARE(window_parts::Label(frm, "lblSize")->text(),
             QString("0"));  // the header is no longer in the file
    Select(frm, Node(frm.model(), {"RIFF(WAVE)"}));
    // The root header lies within the 40 bytes kept. As elsewhere, the shown size is the stored
    // size less the 4-byte form type: 100 - 4 = 96.
    QCOMPARE(window_parts::Label(frm, "lblSize")->text(), QString("96"));
    // On POSIX, removing the name leaves a file that is already open readable through its
    // descriptor.
    std::filesystem::remove(path);
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "fmt "}));
    QCOMPARE(window_parts::Label(frm, "lblFOfs")->text(), QString("12"));
    // The open file is read on after its name is gone.
    window_parts::HexView(frm)->repaint();
    // The sixteen bytes of value 1 make one line; they are not printable, so the text column shows
    // dots.
    QCOMPARE(window_parts::HexView(frm)->VisibleLines(),
             QStringList("00000000  " + QString("01 ").repeated(16) + QString(16, '.')));
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "data"}));
    window_parts::HexView(frm)->repaint();
    QVERIFY(window_parts::HexView(frm)->VisibleLines().isEmpty());  // its size could not be read: 0
  }

  // Three description files that cannot be used: 10 MiB of noise, a directory and a FIFO. Each
  // must end as an unknown list without stopping the window.
  void hostileDescriptionFiles() {
    TempDir dir;
    // 10 << 20 is 10485760 bytes.
    dir.Write("wave.rld", Noise(10 << 20, 99));
    std::filesystem::create_directory(dir.dir() + "info.rld");
    // Opening a FIFO for reading blocks while it has no writer. The test therefore reaches its
    // checks only if the window does not stall on this name.
    QVERIFY(::mkfifo((dir.dir() + "avi .rld").c_str(), 0600) == 0);
    const Bytes file =
        List("RIFF", "WAVE",
             {List("LIST", "INFO", {}), List("LIST", "AVI ", {}), Chunk("abcd", Bytes(32, 3))});
    TFrmMain frm;
    frm.show();
    frm.OpenFile(QString::fromStdString(dir.Write("x.wav", file)));
    // Three list types, WAVE, INFO and AVI , are each looked up once, even though every lookup
    // fails.
    QCOMPARE(frm.document()->tables().numListDefs, 3u);
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "LIST(INFO)"}));
    QCOMPARE(ListTitle(frm), QString("unknown"));
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "LIST(AVI )"}));
    QCOMPARE(ListTitle(frm), QString("unknown"));
    // A chunk with no description still shows its own size.
    Select(frm, Node(frm.model(), {"RIFF(WAVE)", "abcd"}));
    QCOMPARE(window_parts::Label(frm, "lblSize")->text(), QString("32"));
  }
};

int main(int argc, char** argv) {
  // A QApplication must exist before any widget is created; qExec then runs the private slots in
  // declaration order.
  QApplication app(argc, argv);
  HostileTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "hostile_test.moc"
