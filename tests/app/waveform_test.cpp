// The waveform preview in the real window: shown for a WAVE's data chunk and only there,
// its samples, cue points and loops as pixels, a click that shows a frame's bytes in the
// dump, formats that are not PCM, and a long reading stopped with Esc.
#include <QImage>
#include <QSignalSpy>
#include <QSplitter>
#include <QtTest>
#include <filesystem>

#include "app/preview_pane.h"
#include "app/waveform_view.h"
#include "gui_support.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

// Empty render flags leave out the widget's background. The fill makes every pixel the view does
// not paint read as black.
QImage Render(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

Bytes Fmt(uint16_t tag, uint16_t channels, uint16_t bits) {
  // Block align is channels times bytes per sample: stereo 16-bit gives 4, and a byte rate of 8000
  // * 4 = 32000. With 0 bits, align and byte rate are both 0.
  const uint16_t align = uint16_t(channels * bits / 8);
  return Cat({Le16(tag), Le16(channels), Le32(8000), Le32(8000u * align), Le16(align), Le16(bits)});
}

// 16-bit stereo, 1000 frames: the left channel at +16384 (+0.5) for the first half and
// at -16384 after; the right channel silent. A cue "mark" at frame 750, a loop 100..199.
Bytes Wave() {
  Bytes samples;
  for (int i = 0; i < 1000; ++i)
    samples = Cat({samples, Le16(uint16_t(i < 500 ? 16384 : -16384)), Le16(0)});
  // The cue list holds one point: id 1, position 750, in the "data" chunk, chunk and block start
  // 0, sample offset 750.
  const Bytes cue = Cat({Le32(1), Le32(1), Le32(750), Raw("data"), Le32(0), Le32(0), Le32(750)});
  // Seven zero header fields (28 bytes), then one loop and no sampler data. The loop has id 1,
  // type 0, start 100, end 199, fraction 0 and play count 0.
  const Bytes smpl = Cat(
      {Bytes(28, 0), Le32(1), Le32(0), Le32(1), Le32(0), Le32(100), Le32(199), Le32(0), Le32(0)});
  return List("RIFF", "WAVE",
              {Chunk("fmt ", Fmt(1, 2, 16)), Chunk("cue ", cue), Chunk("smpl", smpl),
               List("LIST", "adtl", {Chunk("labl", Cat({Le32(1), Raw("mark"), Bytes(1, 0)}))}),
               Chunk("data", samples)});
}

PreviewPane* Pane(const TFrmMain& frm) {
  return window_parts::Part<PreviewPane>(frm, "pnlPreview");
}
WaveformView* Waveform(const TFrmMain& frm) {
  return window_parts::Part<WaveformView>(frm, "waveform");
}

}  // namespace

class WaveformTest : public QObject {
  Q_OBJECT

 private:
  // One folder serves every slot, so the same file name is written again by later slots.
  TempDir dir_;

  static void Open(TFrmMain& frm, const std::string& path) {
    // The size is set before show, so the lanes have a known width when their pixels are read.
    frm.resize(700, 500);
    frm.show();
    frm.OpenFile(QString::fromStdString(path));
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
  }
  static void Select(TFrmMain& frm, const QStringList& path) {
    const QModelIndex node = Node(frm.model(), path);
    QVERIFY(node.isValid());
    // Selection goes through the tree's current index, the same path a user's click takes.
    window_parts::Tree(frm)->selectionModel()->setCurrentIndex(node,
                                                               QItemSelectionModel::ClearAndSelect);
  }

 private slots:
  void samplesAndMarksAsPixels() {
    TFrmMain frm;
    Open(frm, dir_.Write("wave.wav", Wave()));
    Select(frm, {"RIFF(WAVE)", "fmt "});
    QVERIFY(Pane(frm)->isHidden());
    Select(frm, {"RIFF(WAVE)", "data"});
    QVERIFY(Pane(frm)->isVisible());
    WaveformView* wave = Waveform(frm);
    // Reading happens off the paint path, so the checks wait until it has finished.
    QTRY_VERIFY(!wave->Reading());
    QCOMPARE(wave->message(), QString());
    QCOMPARE(wave->peaks().frames, 1000u);
    QCOMPARE(wave->peaks().channels, 2u);
    const QImage image = Render(wave);
    const QRect left = wave->LaneRect(0), right = wave->LaneRect(1);
    // Half the lane's height spans amplitude 0 to 1. For a lane 101 pixels high, half is 50, +0.5
    // is drawn at top + 25 and -0.5 at top + 75.
    const double half = (left.height() - 1) / 2.0;
    const int plus = int(std::lround(left.top() + half - 0.5 * half));
    const int minus = int(std::lround(left.top() + half + 0.5 * half));
    // Frame 300 lies in the positive half and frame 600 in the negative half.
    const int early = wave->ColumnOf(300), late = wave->ColumnOf(600);
    QCOMPARE(QColor(image.pixel(early, plus)), WaveformView::kWaveColor);
    QVERIFY(QColor(image.pixel(early, minus)) != WaveformView::kWaveColor);
    QCOMPARE(QColor(image.pixel(late, minus)), WaveformView::kWaveColor);
    QVERIFY(QColor(image.pixel(late, plus)) != WaveformView::kWaveColor);
    // The silent right channel: its middle line only.
    QCOMPARE(QColor(image.pixel(early, right.top() + 2)), wave->palette().color(QPalette::Base));
    // The cue point's line through both lanes; the loop behind the waveform.
    const int cue = wave->ColumnOf(750);
    QCOMPARE(QColor(image.pixel(cue, right.top() + 2)), WaveformView::kCueColor);
    // Frame 150 lies inside the 100..199 loop. The silent lane shows the loop colour there,
    // because no waveform covers it.
    QCOMPARE(QColor(image.pixel(wave->ColumnOf(150), right.top() + 2)), WaveformView::kLoopColor);
    QCOMPARE(wave->source().cues.at(0).name, std::string("mark"));
  }

  void crowdedCuePointsAreTicks() {
    // 400 cue points on about 500 pixels: ticks in the names' row, none through the lanes.
    Bytes cues = Le32(400);
    // The 1600 data bytes are 800 mono 16-bit frames. Cue i sits at frame 2i, so 400 cues span
    // frames 0..798.
    for (uint32_t i = 0; i < 400; ++i)
      cues = Cat({cues, Le32(i + 1), Le32(i * 2), Raw("data"), Le32(0), Le32(0), Le32(i * 2)});
    const Bytes file =
        List("RIFF", "WAVE",
             {Chunk("fmt ", Fmt(1, 1, 16)), Chunk("cue ", cues), Chunk("data", Bytes(1600, 0))});
    TFrmMain frm;
    Open(frm, dir_.Write("cues.wav", file));
    Select(frm, {"RIFF(WAVE)", "data"});
    WaveformView* wave = Waveform(frm);
    QTRY_VERIFY(!wave->Reading());
    const QImage image = Render(wave);
    int ticks = 0, lines = 0;
    for (int x = 0; x < wave->width(); ++x) {
      ticks += QColor(image.pixel(x, wave->NameRect().top())) == WaveformView::kCueColor;
      lines += QColor(image.pixel(x, wave->LaneRect(0).top() + 2)) == WaveformView::kCueColor;
    }
    QVERIFY(ticks > 20);
    QCOMPARE(lines, 0);
  }

  void clickShowsTheFrameInTheDump() {
    TFrmMain frm;
    Open(frm, dir_.Write("wave.wav", Wave()));
    Select(frm, {"RIFF(WAVE)", "data"});
    WaveformView* wave = Waveform(frm);
    QTRY_VERIFY(!wave->Reading());
    // One frame is four bytes here (stereo, 16-bit), so the dump selects one four-byte frame
    // starting at dataOffset + frame * 4.
    const int x = wave->width() / 3;
    QTest::mouseClick(wave, Qt::LeftButton, {}, QPoint(x, wave->LaneRect(0).center().y()));
    const auto& selection = window_parts::HexView(frm)->selection();
    QCOMPARE(selection.first(), wave->source().dataOffset + wave->FrameAt(x) * 4);
    QCOMPARE(selection.length(), uint64_t(4));
    // The click selects bytes only. The tree stays on the data chunk.
    QCOMPARE(frm.SelectedNode().data().toString(), QString("data"));
  }

  void otherFormatsSaySo() {
    // Format tag 0x55 with 0 bits gives a block align of 0. The pane still opens but shows a
    // message naming the tag.
    const Bytes mp3 = List("RIFF", "WAVE", {Chunk("fmt ", Fmt(0x55, 2, 0)), Chunk("data", {1, 2})});
    TFrmMain frm;
    Open(frm, dir_.Write("mp3.wav", mp3));
    Select(frm, {"RIFF(WAVE)", "data"});
    QVERIFY(Pane(frm)->isVisible());
    QCOMPARE(Waveform(frm)->message(),
             QString("The samples are not PCM or float (format tag 0x0055): no waveform."));
  }

  void previewOffHidesIt() {
    TFrmMain frm;
    Open(frm, dir_.Write("wave.wav", Wave()));
    QAction* preview = window_parts::Action(frm, "itmPreview");
    // Unchecking the preview hides the pane even on a data chunk. Checking it again shows the pane
    // without a new selection.
    preview->setChecked(false);
    Select(frm, {"RIFF(WAVE)", "data"});
    QVERIFY(Pane(frm)->isHidden());
    preview->setChecked(true);
    QVERIFY(Pane(frm)->isVisible());
  }

  void escStopsALongReading() {
    // A WAV of nearly 4 GiB of silence, made as a sparse file.
    const Bytes head = Cat({Raw("RIFF"), Le32(0xFFFFFF00u), Raw("WAVE"),
                            Chunk("fmt ", Fmt(1, 2, 16)), Raw("data"), Le32(0xFFFFFF00u - 36)});
    const std::string path = dir_.Write("long.wav", head);
    // Resizing extends the file with zeros up to the declared data size.
    std::filesystem::resize_file(path, head.size() + 0xFFFFFF00u - 36);
    TFrmMain frm;
    Open(frm, path);
    Select(frm, {"RIFF(WAVE)", "data"});
    WaveformView* wave = Waveform(frm);
    // There is no QTRY here: at this size the reading must still be running straight after Select.
    QVERIFY(wave->Reading());
    QVERIFY(wave->message().startsWith("Reading the samples: "));
    // The view needs the focus for Esc to reach it.
    wave->setFocus();
    QTest::keyClick(wave, Qt::Key_Escape);
    QTRY_VERIFY(!wave->Reading());
    QCOMPARE(wave->message(), QString("Reading the samples was stopped."));
  }
};

QTEST_MAIN(WaveformTest)
#include "waveform_test.moc"
