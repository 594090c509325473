// What the window shows beyond the RIFF chunk: chunks cut short, chunks after it, and the
// problems list that selects the chunk of a fault.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "gui_support.h"
#include "hexview/hex_view.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

QImage Render(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_RGB32);
  image.fill(widget->palette().color(QPalette::Base));
  widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

// Pixels that differ from the background in a band of lines of the dump, inside its frame.
int InkIn(const QImage& image, int top, int height, QColor base) {
  int ink = 0;
  for (int y = std::max(top, 2); y < std::min(top + height, image.height() - 2); ++y)
    for (int x = 2; x < image.width() - 2; ++x) ink += image.pixelColor(x, y) != base;
  return ink;
}

}  // namespace

class BeyondRiffTest : public QObject {
  Q_OBJECT

  TempDir dir_;
  // fmt, then data that claims 100 bytes of which the file holds 20.
  const Bytes cut_ = [] {
    Bytes b = List("RIFF", "WAVE", {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(100, 0x41))});
    b.resize(12 + 24 + 8 + 20);
    return b;
  }();

 private slots:
  void cutChunkIsMarkedAndItsDumpEndsAtTheFile() {
    auto frm = OpenShown(QString::fromStdString(dir_.Write("cut.wav", cut_)));
    const QModelIndex data = Node(frm->model(), {"RIFF(WAVE)", "data"});
    QVERIFY(data.isValid());
    QVERIFY(!data.data(Qt::DecorationRole).isNull());
    QVERIFY(data.data(Qt::ToolTipRole).toString().contains("20 of its 100 bytes"));
    const QModelIndex fmt = Node(frm->model(), {"RIFF(WAVE)", "fmt "});
    QVERIFY(fmt.data(Qt::DecorationRole).isNull());  // whole chunks keep their look
    QCOMPARE(fmt.data().toString(), QString("fmt "));

    Select(*frm, data);
    QCOMPARE(window_parts::Label(*frm, "lblSize")->text(), QString("100 (20 in the file)"));
    hexview::HexView* dump = window_parts::HexView(*frm);
    const QImage image = Render(dump);
    const QStringList lines = dump->VisibleLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].left(21), QString("00000010  41 41 41 41"));
    QCOMPARE(lines[2], QString("-- end of file --"));
    // The line is drawn: ink on its line, none on the line below.
    const int lineHeight = dump->cell().lineHeight;
    const QColor base = dump->palette().color(QPalette::Base);
    QVERIFY(InkIn(image, 3 + 2 * lineHeight, lineHeight, base) > 0);
    QCOMPARE(InkIn(image, 3 + 3 * lineHeight, lineHeight, base), 0);
  }

  void problemsButtonListsFaultsAndSelectsTheirChunk() {
    auto frm = OpenShown(QString::fromStdString(dir_.Write("cut2.wav", cut_)));
    auto* button = frm->findChild<QToolButton*>("btnProblems");
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QString("2 problems"));
    QTimer::singleShot(0, [&] {
      auto* menu = frm->findChild<QMenu*>("mnuProblems");
      QVERIFY(menu);
      QCOMPARE(menu->actions().size(), 2);
      QVERIFY(menu->actions()[1]->text().startsWith("the chunk \"data\" at offset 36"));
      menu->actions()[1]->trigger();
      menu->close();
    });
    button->click();
    QCOMPARE(frm->SelectedNode(), Node(frm->model(), {"RIFF(WAVE)", "data"}));

    frm->OpenFile(QString::fromStdString(
        dir_.Write("whole.wav", List("RIFF", "WAVE", {Chunk("fmt ", Bytes(16, 1))}))));
    QVERIFY(!button->isVisible());
  }

  void chunksAfterTheRiffChunkAreFurtherRoots() {
    const Bytes file = Cat({List("RIFF", "WAVE", {Chunk("fmt ", Bytes(16, 1))}),
                            Chunk("id3 ", Bytes(4, 2)), Bytes(6, 0)});
    auto frm = OpenShown(QString::fromStdString(dir_.Write("tagged.wav", file)));
    QCOMPARE(TreeLines(frm->model()),
             QString("RIFF(WAVE)@0\n  fmt @12\nid3 @36\ntrailing data (zeros)@48\n"));
    // Zeros after the chunks lose nothing: a warning.
    QCOMPARE(frm->findChild<QToolButton*>("btnProblems")->text(), QString("1 warning"));
    Select(*frm, Node(frm->model(), {"trailing data (zeros)"}));
    QCOMPARE(window_parts::Label(*frm, "lblSize")->text(), QString("6"));
    QCOMPARE(window_parts::Label(*frm, "lblCOfs")->text(), QString("n/a"));
  }
};

QTEST_MAIN(BeyondRiffTest)
#include "beyond_riff_test.moc"
