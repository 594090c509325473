// The preview beside the dump: what a chunk holds drawn as a picture, for the chunks that
// have one (a WAVE's data, a DLS wave or a SoundFont's sample pool as a waveform; WebP, AVI and
// cursor frames and palettes as pictures). The window shows the pane only then.
#pragma once

#include <QWidget>
#include <memory>

class ImagePreview;
class QStackedLayout;
class WaveformView;
namespace inspector {
class Document;
}

class PreviewPane final : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewPane(QWidget* parent = nullptr);

  // Shows the preview of `node`; false, showing nothing, when it has none.
  bool ShowNode(const std::shared_ptr<const inspector::Document>& document, int32_t node);
  // Shows nothing and stops any reading.
  void Clear();

  WaveformView* waveform() const { return waveform_; }
  ImagePreview* picture() const { return picture_; }

 signals:
  // Bytes of the file a preview points at, for the dump to show.
  void bytesChosen(quint64 offset, quint64 length);

 private:
  QStackedLayout* stack_ = nullptr;
  WaveformView* waveform_ = nullptr;
  ImagePreview* picture_ = nullptr;
};
