/*
 * Shows a chunk's picture and palette. SetSource stops any earlier decode and hands a copy of the
 * source to a background job; the job's finishing step moves the decoded image or the error text
 * into the widget, repaints and emits decodingEnded. Decode checks the size stated in the
 * picture's header against the preview limits before anything is decoded. paintEvent draws the
 * caption, then either the message or the swatches and the image on a chequered ground, placed by
 * SwatchRect and ImageRect.
 */
#include "app/image_preview.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <memory>

#include "app/background_job.h"

namespace {

// A small picture is enlarged by a whole factor of at most 8.
constexpr int kMaxEnlargement = 8;
constexpr int kChequer = 8;
// Qt's own allocation limit for one decoded picture: 64 Mpx of 4 bytes.
constexpr int kAllocationLimitMb = 256;

}  // namespace

ImagePreview::ImagePreview(QWidget* parent) : QWidget(parent) {
  setAccessibleName("Picture");
  setFocusPolicy(Qt::StrongFocus);
  job_ = new BackgroundJob(this);
}

ImagePreview::~ImagePreview() {
  // Ends a running decode first, since the step run after a decode writes this widget's members.
  job_->CancelAndWait();
}

QImage ImagePreview::Decode(const preview::ImageSource& source, QString& error) {
  QByteArray bytes(reinterpret_cast<const char*>(source.file.data()),
                   static_cast<qsizetype>(source.file.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, QByteArray::fromStdString(source.format));
  reader.setAllocationLimit(kAllocationLimitMb);
  // The picture is drawn as stored, with no orientation from its metadata applied.
  reader.setAutoTransform(false);
  // The size the picture's header states, read before anything is decoded; where the
  // reader cannot tell it (BMP), the size the chunk's headers gave, checked already.
  QSize size = reader.size();
  if (!size.isValid() && source.width > 0 && source.height > 0)
    size = QSize(static_cast<int>(source.width), static_cast<int>(source.height));
  if (!size.isValid()) {
    error = "The picture could not be read: " + reader.errorString();
    return {};
  }
  // Widened to 64 bits so that the product cannot overflow: 65535 x 65535 is past what an int
  // holds.
  const auto w = static_cast<uint64_t>(size.width()), h = static_cast<uint64_t>(size.height());
  if (w > preview::kMaxImageSide || h > preview::kMaxImageSide ||
      w * h > preview::kMaxImagePixels) {
    error = QString("A picture of %1 x %2 pixels is not shown: at most %3 pixels, %4 on a side.")
                .arg(w)
                .arg(h)
                .arg(preview::kMaxImagePixels)
                .arg(preview::kMaxImageSide);
    return {};
  }
  QImage image = reader.read();
  if (image.isNull()) error = "The picture could not be decoded: " + reader.errorString();
  return image;
}

void ImagePreview::SetSource(preview::ImageSource source) {
  job_->CancelAndWait();
  source_ = std::move(source);
  image_ = {};
  error_.clear();
  // An empty format starts no decode; the colours still paint.
  if (!source_.format.empty()) {
    // The worker fills this shared pair while it runs, decoding its own copy of the source; the
    // finishing step then moves the pair into image_ and error_.
    auto result = std::make_shared<std::pair<QImage, QString>>();
    job_->Start(
        source_.file.size(),
        [source = source_, result](search::Control&) {
          result->first = Decode(source, result->second);
        },
        [this, result] {
          image_ = std::move(result->first);
          error_ = std::move(result->second);
          update();
          emit decodingEnded();
        });
  }
  update();
}

void ImagePreview::Clear() {
  job_->CancelAndWait();
  source_ = {};
  image_ = {};
  error_.clear();
  update();
}

bool ImagePreview::Decoding() const {
  return job_->running();
}

QString ImagePreview::message() const {
  // A refusal comes before a decoding error, and either one before the note that decoding goes on.
  if (!source_.refusal.empty()) return QString::fromStdString(source_.refusal);
  if (!error_.isEmpty()) return error_;
  if (job_->running()) return "Decoding the picture...";
  return {};
}

QString ImagePreview::caption() const {
  return QString::fromStdString(source_.caption);
}

int ImagePreview::CaptionHeight() const {
  return fontMetrics().height() + 4;
}

QRect ImagePreview::ImageRect() const {
  if (image_.isNull()) return {};
  const QRect area = rect().adjusted(4, CaptionHeight(), -4, -4);
  const QSize size = image_.size();
  QSize shown = size;
  // If it fits, it is enlarged by the largest whole factor both sides allow, from 1 to 8: a 40 x
  // 30 picture in a 400 x 200 area gets min(10, 6) = 6 and shows as 240 x 180. If it is too large,
  // it is shrunk to fit, keeping its shape.
  if (size.width() <= area.width() && size.height() <= area.height()) {
    const int factor = std::clamp(std::min(area.width() / std::max(size.width(), 1),
                                           area.height() / std::max(size.height(), 1)),
                                  1, kMaxEnlargement);
    shown = size * factor;
  } else {
    shown = size.scaled(area.size(), Qt::KeepAspectRatio);
  }
  return {area.topLeft(), shown};
}

int ImagePreview::SwatchSide() const {
  return std::max(fontMetrics().height(), 12);
}

QRect ImagePreview::SwatchRect(int index) const {
  const int side = SwatchSide();
  // At least one swatch to a row; with a side of 12 and a width of 200, 192 / 14 gives 13 to a
  // row, so swatch 15 lands in column 2 of row 1, at x = 32.
  const int perRow = std::max((width() - 8) / (side + 2), 1);
  return {4 + (index % perRow) * (side + 2), CaptionHeight() + (index / perRow) * (side + 2), side,
          side};
}

QSize ImagePreview::sizeHint() const {
  return {400, 10 * fontMetrics().height()};
}

void ImagePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  painter.setPen(palette().color(QPalette::Text));
  // The caption stays above a message, so that a frame that cannot be decoded is named.
  painter.drawText(QRect(4, 0, width() - 8, CaptionHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                   caption());
  const QString text = message();
  if (!text.isEmpty()) {
    painter.drawText(rect().adjusted(4, CaptionHeight(), -4, -4),
                     Qt::AlignCenter | Qt::TextWordWrap, text);
    return;
  }
  for (size_t i = 0; i < source_.colours.size(); ++i) {
    const QRect swatch = SwatchRect(static_cast<int>(i));
    // Swatches fill rows downward, so the first one below the widget ends the drawing.
    if (swatch.top() > height()) break;
    painter.fillRect(swatch, QColor::fromRgb(source_.colours[i]));
  }
  if (image_.isNull()) return;
  const QRect target = ImageRect();
  // A chequered ground under the picture, so that transparent parts show as such.
  for (int y = target.top(); y <= target.bottom(); y += kChequer)
    for (int x = target.left(); x <= target.right(); x += kChequer) {
      const bool dark = ((x - target.left()) / kChequer + (y - target.top()) / kChequer) % 2;
      // Intersected so that the last squares of a row or column do not spill past the picture.
      painter.fillRect(QRect(x, y, kChequer, kChequer).intersected(target),
                       dark ? QColor(0xCC, 0xCC, 0xCC) : QColor(0xFF, 0xFF, 0xFF));
    }
  // Smoothed only when shrunk; an enlarged picture keeps sharp square pixels.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < image_.width());
  painter.drawImage(target, image_);
}
