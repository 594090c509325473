// Pictures in the real window: each frame decoded as an independent decoder (dwebp,
// ffmpeg, ImageMagick) decodes it, pixel by pixel; drawn enlarged on the widget; palettes
// as swatches; refusals and the size limit shown as messages.
#include "app/image_preview.h"

#include <QFile>
#include <QImage>
#include <QtTest>

#include "app/preview_pane.h"
#include "gui_support.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

// Joins by plain concatenation, so the macro's value must supply any trailing separator.
QString Real(const char* name) {
  return QString(TAVREL_PREVIEW_REAL_DIR) + name;
}

// A PPM (P6) or PAM (P7, RGB or RGB_ALPHA) file of 8-bit samples.
QImage ReadNetpbm(const QString& path) {
  QFile file(path);
  // A file that cannot be opened yields a null image; callers check isNull.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = file.readAll();
  // Depth 3 (RGB) holds for P6; a P7 header may change it to 4 for RGB_ALPHA.
  int width = 0, height = 0, depth = 3;
  qsizetype at = 0;
  // Returns the bytes up to the next newline and moves `at` just past it, so after the header `at`
  // points at the first sample.
  const auto line = [&] {
    const qsizetype end = all.indexOf('\n', at);
    const QByteArray text = all.mid(at, end - at);
    at = end + 1;
    return text;
  };
  const QByteArray magic = line();
  if (magic == "P7") {
    // P7 header lines are "KEY value" pairs up to ENDHDR. Only WIDTH, HEIGHT and DEPTH are used;
    // other keys such as MAXVAL are read and ignored.
    for (QByteArray l = line(); l != "ENDHDR"; l = line()) {
      const QList<QByteArray> f = l.split(' ');
      if (f[0] == "WIDTH") width = f[1].toInt();
      if (f[0] == "HEIGHT") height = f[1].toInt();
      if (f[0] == "DEPTH") depth = f[1].toInt();
    }
  } else {
    // P6 allows comment lines starting with '#' before the size line. That line holds width and
    // height separated by one space.
    QByteArray l = line();
    while (l.startsWith('#')) l = line();
    width = l.split(' ')[0].toInt();
    height = l.split(' ')[1].toInt();
    // The maxval line is skipped, and samples are read as one byte each.
    line();  // maxval
  }
  // Each pixel takes `depth` bytes from `at`; with depth 3 the alpha is set to 255.
  QImage image(width, height, QImage::Format_RGBA8888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, at += depth) {
      const auto* p = reinterpret_cast<const uchar*>(all.constData() + at);
      image.setPixelColor(x, y, QColor(p[0], p[1], p[2], depth == 4 ? p[3] : 255));
    }
  return image;
}

// The greatest difference of a colour channel between two pictures of one size; alpha
// must agree, colour only where a pixel is not wholly transparent.
int Difference(const QImage& decoded, const QImage& reference) {
  // Any size mismatch returns 1000, above every tolerance (a channel differs by at most 255), so
  // it always fails.
  if (decoded.size() != reference.size()) return 1000;
  const QImage a = decoded.convertToFormat(QImage::Format_RGBA8888);
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = reference.pixelColor(x, y);
      // Alpha is compared for every pixel, including fully transparent ones.
      most = std::max(most, std::abs(p.alpha() - q.alpha()));
      // The colour of a fully transparent pixel is undefined, so it is not compared.
      if (q.alpha() == 0) continue;
      // Colours of a half-transparent pixel go through Qt's premultiplied form.
      const int slack = q.alpha() == 255 ? 0 : 255 / q.alpha() + 1;
      for (int d : {p.red() - q.red(), p.green() - q.green(), p.blue() - q.blue()})
        most = std::max(most, std::max(std::abs(d) - slack, 0));
    }
  return most;
}

ImagePreview* Picture(const TFrmMain& frm) {
  // Finds the preview child named "picture" through the window's parts.
  return window_parts::Part<ImagePreview>(frm, "picture");
}

}  // namespace

class ImagePreviewTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;

  // Opens `path` in a 700 x 500 window. It then selects the nth node, counted from 0 in store
  // order, whose text equals `text`.
  static void OpenAndSelect(TFrmMain& frm, const QString& path, const QString& text, int nth) {
    frm.resize(700, 500);
    frm.show();
    frm.OpenFile(path);
    const riff::ChunkTree& tree = frm.model()->tree();
    int32_t node = -1;
    // `seen` counts only matching nodes. Post-increment compares the count before this match, so
    // nth 0 picks the first match and nth 1 the second. The loop stops once a node is found.
    for (int32_t i = 0, seen = 0; i < int32_t(tree.size()) && node < 0; ++i)
      if (QString::fromStdString(tree.Text(i)) == text && seen++ == nth) node = i;
    QVERIFY(node >= 0);
    // Selects by store index, so the node need not be reachable or expanded in the tree view.
    frm.SelectStoreNode(node);
  }

 private slots:
  // Each row gives a file from the real-files directory and the node text with its match number.
  // It also gives the netpbm reference written by an independent decoder, the largest channel
  // difference allowed and the caption expected.
  void framesAsIndependentDecodersSeeThem_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QString>("caption");
    // Lossless data must match exactly, hence tolerance 0.
    QTest::newRow("lossless WebP") << "still_lossless.webp"
                                   << "VP8L" << 0 << "still_lossless.pam" << 0 << "VP8L, 16 x 12";
    QTest::newRow("WebP with alpha")
        << "still_alpha.webp"
        << "VP8 " << 0 << "still_alpha.pam" << 0 << "VP8 with ALPH, 20 x 10";
    QTest::newRow("lossy animation frame")
        << "anim.webp"
        << "ANMF" << 0 << "anim_frame1.pam" << 0 << "Animation frame: VP8, 24 x 16";
    // Match number 1 selects the second ANMF chunk, which holds the second frame.
    QTest::newRow("lossless animation frame")
        << "anim.webp"
        << "ANMF" << 1 << "anim_frame2.pam" << 0 << "Animation frame: VP8L, 7 x 6";
    QTest::newRow("uncompressed AVI frame") << "rawvideo.avi"
                                            << "00dc" << 0 << "rawvideo_frame1.ppm" << 0
                                            << "Uncompressed frame 1 of stream 0, 20 x 14, 24 bits";
    // Two JPEG decoders agree within the rounding of their colour conversion and chroma
    // upsampling.
    QTest::newRow("MJPEG AVI frame")
        << "mjpeg.avi"
        << "00dc" << 0 << "mjpeg_frame1.ppm" << 2 << "MJPEG frame 1 of stream 0, 32 x 24";
    // Two icon chunks of one .ani file: the first is captioned as an icon, the second as a cursor.
    QTest::newRow("cursor icon") << "cursor.ani"
                                 << "icon" << 0 << "cursor_frame1.pam" << 0 << "Icon, 16 x 16";
    QTest::newRow("cursor") << "cursor.ani"
                            << "icon" << 1 << "cursor_frame2.pam" << 0 << "Cursor, 16 x 16";
  }

  void framesAsIndependentDecodersSeeThem() {
    QFETCH(QString, file);
    QFETCH(QString, node);
    QFETCH(int, nth);
    QFETCH(QString, reference);
    QFETCH(int, tolerance);
    QFETCH(QString, caption);
    TFrmMain frm;
    OpenAndSelect(frm, Real(file.toLatin1()), node, nth);
    QVERIFY(window_parts::Part<PreviewPane>(frm, "pnlPreview")->isVisible());
    ImagePreview* picture = Picture(frm);
    // QTRY_VERIFY processes events while it polls, so a decode that completes later is waited for,
    // up to the macro's timeout.
    QTRY_VERIFY(!picture->Decoding());
    // An empty message means the picture was decoded, not refused.
    QCOMPARE(picture->message(), QString());
    QCOMPARE(picture->caption(), caption);
    const QImage expected = ReadNetpbm(Real(reference.toLatin1()));
    QVERIFY(!expected.isNull());
    const int difference = Difference(picture->image(), expected);
    // On failure the difference found is printed.
    QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));

    // On the widget: an opaque pixel of the picture at the middle of its enlarged cell.
    QImage shown(picture->size(), QImage::Format_RGB32);
    // Draws the widget as it would appear on screen into an image of the widget's size.
    picture->render(&shown);
    const QRect target = picture->ImageRect();
    // Integer enlargement factor: for example, a picture 16 pixels wide in a 200-pixel rectangle
    // gives 12.
    const int factor = target.width() / expected.width();
    QVERIFY(factor >= 1);
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x) {
        // Pixels that are not fully opaque are skipped because their drawn colour mixes with the
        // background.
        if (expected.pixelColor(x, y).alpha() != 255) continue;
        // Samples the centre of the enlarged cell, away from its edges. With factor 12, column 3
        // is read at 36 + 6 = 42 pixels from the rectangle's left.
        const QColor drawn = shown.pixelColor(target.left() + x * factor + factor / 2,
                                              target.top() + y * factor + factor / 2);
        const QColor decoded = picture->image().pixelColor(x, y);
        // The comparison is with the decoded image, not the reference, so decoding tolerance plays
        // no part here.
        QCOMPARE(drawn.rgb(), decoded.rgb());
      }
  }

  // A palette file whose data chunk holds a 16-bit word, the count 2 and two four-byte entries.
  // The first three bytes of each entry are the colours checked below.
  void paletteAsSwatches() {
    const Bytes pal =
        List("RIFF", "PAL ",
             {Chunk("data",
                    Cat({Le16(0x0300), Le16(2), Bytes{255, 128, 0, 0}, Bytes{10, 20, 200, 0}}))});
    TFrmMain frm;
    OpenAndSelect(frm, QString::fromStdString(dir_.Write("colours.pal", pal)), "data", 0);
    ImagePreview* picture = Picture(frm);
    QCOMPARE(picture->caption(), QString("Palette, 2 colours"));
    // Waits until layout has made the widget tall enough to hold the second swatch.
    QTRY_VERIFY(picture->height() > picture->SwatchRect(1).bottom());
    QImage shown(picture->size(), QImage::Format_RGB32);
    picture->render(&shown);
    QCOMPARE(shown.pixelColor(picture->SwatchRect(0).center()), QColor(255, 128, 0));
    QCOMPARE(shown.pixelColor(picture->SwatchRect(1).center()), QColor(10, 20, 200));
    // There is no third colour, so the third swatch position shows the widget's Base background.
    QCOMPARE(shown.pixelColor(picture->SwatchRect(2).center()),
             picture->palette().color(QPalette::Base));
  }

  // Refusals and limits: an unsupported codec, a damaged MJPEG frame, an oversized canvas and
  // unreadable bytes. Each gives a message rather than a picture.
  void refusalsAndLimitsAreMessages() {
    // A 40-byte bitmap header: 4 + 4 + 4 + 2 + 2 + 4 + 20 = 40, giving 8 x 8, 24 bits and
    // compression 'H264'.
    const Bytes strf =
        Cat({Le32(40), Le32(8), Le32(8), Le16(1), Le16(24), Raw("H264"), Bytes(20, 0)});
    const Bytes avi =
        List("RIFF", "AVI ",
             {List("LIST", "hdrl",
                   {List("LIST", "strl", {Chunk("strh", Bytes(56, 0)), Chunk("strf", strf)})}),
              List("LIST", "movi", {Chunk("00dc", Bytes(10, 1))})});
    TFrmMain frm;
    OpenAndSelect(frm, QString::fromStdString(dir_.Write("h264.avi", avi)), "00dc", 0);
    QCOMPARE(Picture(frm)->message(),
             QString("Frames compressed as 'H264' are not previewed: MJPEG and uncompressed "
                     "frames are."));

    // A damaged MJPEG frame: named, and why it shows nothing.
    const Bytes mjpg =
        Cat({Le32(40), Le32(8), Le32(8), Le16(1), Le16(24), Raw("MJPG"), Bytes(20, 0)});
    // Two frames; the test selects the second (match number 1), six zero bytes. It is captioned
    // frame 2 because frames are numbered from 1.
    const Bytes damaged =
        List("RIFF", "AVI ",
             {List("LIST", "hdrl",
                   {List("LIST", "strl", {Chunk("strh", Bytes(56, 0)), Chunk("strf", mjpg)})}),
              List("LIST", "movi",
                   {Chunk("00dc", Raw("\xFF\xD8\xFF\xDBxyz")), Chunk("00dc", Bytes(6, 0))})});
    TFrmMain again;
    OpenAndSelect(again, QString::fromStdString(dir_.Write("damaged.avi", damaged)), "00dc", 1);
    QTRY_VERIFY(!Picture(again)->Decoding());
    QCOMPARE(Picture(again)->caption(), QString("MJPEG frame 2 of stream 0, 8 x 8"));
    // The caption comes from the stream header even though the frame itself could not be decoded.
    QVERIFY(Picture(again)->message().startsWith("The picture could not be "));

    // A WebP whose VP8X header states a canvas of 20000 x 20000 pixels: refused before
    // it is decoded.
    preview::ImageSource huge;
    // Calls the static decoder directly, without a window.
    huge.format = "webp";
    // The RIFF size covers the 4-byte WEBP type, the VP8X chunk (8 + 10 = 18) and the VP8L chunk
    // (8 + 6 = 14), giving 36.
    huge.file = Cat({Raw("RIFF"), Le32(4 + 18 + 14), Raw("WEBPVP8X"), Le32(10), Le32(0),
                     Bytes{0x1F, 0x4E, 0x00, 0x1F, 0x4E, 0x00}, Raw("VP8L"), Le32(6),
                     Bytes{0x2F, 0, 0, 0, 0, 0}});
    QString error;
    QVERIFY(ImagePreview::Decode(huge, error).isNull());
    // Both limits are exceeded: 20000 is above 16384 on a side, and 20000 * 20000 = 400000000 is
    // above 67108864.
    QCOMPARE(error, QString("A picture of 20000 x 20000 pixels is not shown: at most 67108864 "
                            "pixels, 16384 on a side."));
    // Bytes that no reader takes.
    preview::ImageSource junk;
    junk.format = "webp";
    // The stated RIFF size of 16 covers WEBP (4), an 8-byte chunk header and the 4 payload bytes.
    // `error` is reused from the previous call, so the check also shows it was overwritten.
    junk.file = Raw("RIFF\x10\0\0\0WEBPVP8 \x04\0\0\0abcd");
    QVERIFY(ImagePreview::Decode(junk, error).isNull());
    QVERIFY(error.startsWith("The picture could not be "));
  }
};

// QTEST_MAIN creates the QApplication the widgets need.
QTEST_MAIN(ImagePreviewTest)
#include "image_preview_test.moc"
