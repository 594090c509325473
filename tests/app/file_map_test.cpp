// The file map in the real window: shown from the View menu and remembered, its bands
// as pixels, hovering and clicking, the selection's outline and the dump's bar.
#include <QDockWidget>
#include <QImage>
#include <QtTest>

#include "app/file_map_view.h"
#include "gui_support.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;
using preview::ChunkKind;

namespace {

QImage Render(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

QColor Pixel(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y));
}

FileMapView* Map(const TFrmMain& frm) {
  return window_parts::Part<FileMapView>(frm, "fileMap");
}

// RIFF(WAVE) { fmt (16), data (2000), LIST(INFO) { ISFT (6) } }: the data chunk holds
// most of the file, so it covers the middle columns of band 1.
Bytes Wave() {
  return List("RIFF", "WAVE",
              {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(2000, 0)),
               List("LIST", "INFO", {Chunk("ISFT", Raw("tavre"))})});
}

}  // namespace

class FileMapTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;

  // A window with the map shown, 600 pixels wide, the file opened.
  static void ShowMap(TFrmMain& frm, const std::string& path) {
    frm.resize(600, 400);
    frm.show();
    window_parts::Action(frm, "itmFileMap")->setChecked(true);
    frm.OpenFile(QString::fromStdString(path));
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QTRY_VERIFY(Map(frm)->isVisible());
  }

 private slots:
  void hiddenUntilChosenAndRemembered() {
    {
      TFrmMain frm;
      QVERIFY(!window_parts::Action(frm, "itmFileMap")->isChecked());
      QVERIFY(window_parts::Part<QDockWidget>(frm, "dockMap")->isHidden());
      frm.show();
      window_parts::Action(frm, "itmFileMap")->trigger();
      QVERIFY(window_parts::Part<QDockWidget>(frm, "dockMap")->isVisible());
      frm.close();
    }
    TFrmMain again;
    QVERIFY(window_parts::Action(again, "itmFileMap")->isChecked());
    window_parts::Action(again, "itmFileMap")->setChecked(false);
    again.close();
  }

  void bandsAreColouredByKind() {
    TFrmMain frm;
    ShowMap(frm, dir_.Write("wave.wav", Wave()));
    FileMapView* map = Map(frm);
    QCOMPARE(map->map().columns(), map->width());
    QCOMPARE(map->map().bands(), 3);
    const QImage image = Render(map);
    const int mid = map->width() / 2;
    const auto centre = [&](int band) { return map->BandRect(band).center().y(); };
    QCOMPARE(Pixel(image, mid, centre(0)), FileMapView::KindColor(ChunkKind::kList));
    QCOMPARE(Pixel(image, mid, centre(1)), FileMapView::KindColor(ChunkKind::kData));
    QCOMPARE(Pixel(image, 4, centre(1)), FileMapView::KindColor(ChunkKind::kHeader));
    QCOMPARE(Pixel(image, map->width() - 2, centre(2)),
             FileMapView::KindColor(ChunkKind::kMetadata));
    // Nothing at level 2 under the data chunk; no problem marks in a whole file.
    QCOMPARE(Pixel(image, mid, centre(2)), map->palette().color(QPalette::Base));
    for (int x = 0; x < map->width(); ++x)
      QVERIFY(Pixel(image, x, map->MarkRect().center().y()) != FileMapView::kProblemColor);
  }

  void hoverNamesAndClickSelects() {
    TFrmMain frm;
    ShowMap(frm, dir_.Write("wave.wav", Wave()));
    FileMapView* map = Map(frm);
    const QPoint data(map->width() / 2, map->BandRect(1).center().y());
    QCOMPARE(map->ChunkToolTip(map->ChunkAt(data)),
             QString("data (data) at offset 36, 2008 bytes"));
    QTest::mouseClick(map, Qt::LeftButton, {}, data);
    QCOMPARE(frm.SelectedNode().data().toString(), QString("data"));
    QCOMPARE(map->selected(), ChunkTreeModel::NodeOf(frm.SelectedNode()));
    // The outline in the text colour, the dump's bytes as a bar below the bands.
    const QImage image = Render(map);
    const int left = map->map().ColumnOf(36);
    const QColor text = map->palette().color(QPalette::Text);
    bool outlined = false;
    for (int x = left - 2; x <= left + 2; ++x)
      outlined = outlined || Pixel(image, x, map->BandRect(1).center().y()) == text;
    QVERIFY(outlined);
    QCOMPARE(Pixel(image, map->map().ColumnOf(44) + 1, map->VisibleBarRect().bottom()),
             map->palette().color(QPalette::Highlight));
    QCOMPARE(Pixel(image, map->width() - 3, map->VisibleBarRect().bottom()),
             map->palette().color(QPalette::Base));
    // The keys: the next sibling, the parent, the first subchunk.
    map->setFocus();
    QTest::keyClick(map, Qt::Key_Right);
    QCOMPARE(frm.SelectedNode().data().toString(), QString("LIST(INFO)"));
    QTest::keyClick(map, Qt::Key_Down);
    QCOMPARE(frm.SelectedNode().data().toString(), QString("ISFT"));
    QTest::keyClick(map, Qt::Key_Up);
    QTest::keyClick(map, Qt::Key_Up);
    QCOMPARE(frm.SelectedNode().data().toString(), QString("RIFF(WAVE)"));
  }

  void cutChunkIsHatchedAndMarked() {
    // The data chunk claims 4000 bytes; the file holds 400 of them.
    const Bytes cut = List("RIFF", "WAVE",
                           {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(400, 0), 4000)}, 4036);
    TFrmMain frm;
    ShowMap(frm, dir_.Write("cut.wav", cut));
    FileMapView* map = Map(frm);
    const QImage image = Render(map);
    const int missing = map->map().ColumnOf(3000);
    const int y = map->BandRect(1).center().y();
    // Hatched: the colour of a missing part on some pixels of a short run, base on others.
    int red = 0, base = 0;
    for (int x = missing; x < missing + 16; ++x) {
      const QColor c = Pixel(image, x, y);
      red += c == FileMapView::KindColor(ChunkKind::kMissing);
      base += c == map->palette().color(QPalette::Base);
    }
    QVERIFY(red > 0);
    QVERIFY(base > 0);
    QCOMPARE(Pixel(image, map->map().ColumnOf(100), y), FileMapView::KindColor(ChunkKind::kData));
    QVERIFY(!map->map().problemColumns().empty());
    const int mark = map->map().problemColumns().front();
    QCOMPARE(Pixel(image, mark, map->MarkRect().center().y()), FileMapView::kProblemColor);
  }
};

QTEST_MAIN(FileMapTest)
#include "file_map_test.moc"
