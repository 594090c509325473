/*
 * Holds a waveform view and a picture view in one stacked layout and shows at most one of them.
 * ShowNode looks for a wave source, then a SoundFont sample source, then a picture source, and the
 * first one found goes to its view. The waveform's bytesChosen signal is passed on as the pane's
 * own.
 */
#include "app/preview_pane.h"

#include <QStackedLayout>

#include "app/image_preview.h"
#include "app/waveform_view.h"
#include "inspector/document.h"
#include "preview/image_source.h"
#include "preview/soundfont_source.h"
#include "preview/wave_source.h"

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setAccessibleName("Preview");
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  waveform_ = new WaveformView(this);
  waveform_->setObjectName("waveform");
  stack_->addWidget(waveform_);
  picture_ = new ImagePreview(this);
  picture_->setObjectName("picture");
  stack_->addWidget(picture_);
  connect(waveform_, &WaveformView::bytesChosen, this, &PreviewPane::bytesChosen);
}

bool PreviewPane::ShowNode(const std::shared_ptr<const inspector::Document>& document,
                           int32_t node) {
  if (document) {
    auto wave = preview::FindWaveSource(document->tree(), document->file(), node);
    if (!wave) wave = preview::FindSoundFontSource(document->tree(), document->file(), node);
    if (wave) {
      // The view not shown is cleared, so it holds no source and reads nothing.
      picture_->Clear();
      waveform_->SetSource(document, std::move(*wave));
      stack_->setCurrentWidget(waveform_);
      return true;
    }
    if (auto image = preview::FindImageSource(document->tree(), document->file(), node)) {
      waveform_->Clear();
      picture_->SetSource(std::move(*image));
      stack_->setCurrentWidget(picture_);
      return true;
    }
  }
  Clear();
  return false;
}

void PreviewPane::Clear() {
  waveform_->Clear();
  picture_->Clear();
}
