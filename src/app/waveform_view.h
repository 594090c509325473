// The waveform of a WAVE's data chunk: the least and greatest sample of each pixel
// column, one lane per channel, read from the file off the window's thread (Esc stops
// it); cue points with their names, the sampler's loops and the playlist's segments
// over it. A click chooses the bytes of the frame under the mouse (bytesChosen).
#pragma once

#include <QColor>
#include <QWidget>
#include <memory>

#include "preview/peaks.h"
#include "preview/wave_source.h"

class BackgroundJob;
class QTimer;
namespace inspector {
class Document;
}

class WaveformView final : public QWidget {
  Q_OBJECT

 public:
  explicit WaveformView(QWidget* parent = nullptr);
  ~WaveformView() override;

  // Shows the waveform of `source`, read from `document`'s file.
  void SetSource(std::shared_ptr<const inspector::Document> document, preview::WaveSource source);
  // Stops any reading and shows nothing.
  void Clear();
  bool Reading() const;
  // Stops the reading; the view then says so.
  void Cancel();

  const preview::WaveSource& source() const { return source_; }
  const preview::Peaks& peaks() const { return peaks_; }
  // What shows in place of the waveform: why there is none, the progress, or that the
  // reading stopped; empty while the waveform shows.
  QString message() const;

  static const QColor kWaveColor, kCueColor, kLoopColor, kSegmentColor;
  // Where channel `channel`'s lane, the cue names and the segments' bar are drawn.
  QRect LaneRect(int channel) const;
  QRect NameRect() const;
  QRect SegmentRect() const;
  // The pixel column of a frame, and the frame under a column.
  int ColumnOf(uint64_t frame) const;
  uint64_t FrameAt(int x) const;

  QSize sizeHint() const override;

 signals:
  void bytesChosen(quint64 offset, quint64 length);
  // The reading ended, whole, stopped or short.
  void readingEnded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void StartReading();
  void DrawWave(QPainter& painter) const;
  void DrawMarks(QPainter& painter) const;

  std::shared_ptr<const inspector::Document> document_;
  preview::WaveSource source_;
  preview::Peaks peaks_;
  bool cancelled_ = false;  // Esc was pressed while reading
  bool stopped_ = false;    // and the reading ended before the last frame
  BackgroundJob* job_ = nullptr;
  QTimer* progress_ = nullptr;
};
