// The picture a chunk holds: decoded off the window's thread by Qt's image readers, after
// a check of the size its header states, and drawn whole (small ones enlarged by a whole
// factor) on a chequered ground that shows transparency; a palette as rows of swatches.
// A picture that cannot be shown says why in its place.
#pragma once

#include <QImage>
#include <QWidget>

#include "preview/image_source.h"

class BackgroundJob;

class ImagePreview final : public QWidget {
  Q_OBJECT

 public:
  explicit ImagePreview(QWidget* parent = nullptr);
  ~ImagePreview() override;

  // Shows `source`: its colours at once, its picture once decoded.
  void SetSource(preview::ImageSource source);
  void Clear();
  bool Decoding() const;

  const preview::ImageSource& source() const { return source_; }
  // The decoded picture; null until decoded, or when it could not be.
  const QImage& image() const { return image_; }
  // What shows in place of the picture: why there is none, or that it is being decoded.
  QString message() const;
  QString caption() const;

  // Where the picture is drawn, and where swatch `index` is.
  QRect ImageRect() const;
  QRect SwatchRect(int index) const;

  QSize sizeHint() const override;

  // Decodes a picture as the preview does, on the calling thread: null and `error` set
  // when its stated size is past the limits or it cannot be read.
  static QImage Decode(const preview::ImageSource& source, QString& error);

 signals:
  void decodingEnded();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int CaptionHeight() const;
  int SwatchSide() const;

  preview::ImageSource source_;
  QImage image_;
  QString error_;
  BackgroundJob* job_ = nullptr;
};
