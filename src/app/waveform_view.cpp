/*
 * Draws a WAVE data chunk as each pixel column's least and greatest sample per channel, with
 * loops, segments and cue marks, from peaks read by a BackgroundJob. SetSource cancels any running
 * job, resets the state and calls StartReading; the job's finish callback moves the result into
 * peaks_ and repaints. Meanwhile a timer repaints every 100 ms so that message() can show the
 * percentage. While message() holds text, painting draws only that text and clicks are ignored.
 * ColumnOf and FrameAt map frames and columns in proportion, using 128-bit products.
 */
#include "app/waveform_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <vector>

#include "app/background_job.h"
#include "inspector/document.h"

namespace {

constexpr int kSegmentHeight = 4;
constexpr int kProgressEveryMs = 100;
// With a width of 400, more than 50 cue points count as crowded (51 × 8 = 408).
constexpr size_t kCueSpacing = 8;  // pixels per cue point below which lines become ticks

}  // namespace

const QColor WaveformView::kWaveColor(0x20, 0x60, 0xB0);
const QColor WaveformView::kCueColor(0xD0, 0x30, 0x30);
const QColor WaveformView::kLoopColor(0xE8, 0xE0, 0xA0);
const QColor WaveformView::kSegmentColor(0x30, 0x90, 0x50);

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName("Waveform");
  setAccessibleDescription("The samples of the data chunk; a click shows the bytes of a frame");
  job_ = new BackgroundJob(this);
  progress_ = new QTimer(this);
  progress_->setInterval(kProgressEveryMs);
  connect(progress_, &QTimer::timeout, this, [this] { update(); });
}

WaveformView::~WaveformView() {
  // The finish callback captures this view, so the job must be over before the members go away.
  job_->CancelAndWait();
}

void WaveformView::SetSource(std::shared_ptr<const inspector::Document> document,
                             preview::WaveSource source) {
  job_->CancelAndWait();
  document_ = std::move(document);
  source_ = std::move(source);
  peaks_ = {};
  // Cleared so that an Esc from the previous reading does not mark the new one as stopped.
  stopped_ = cancelled_ = false;
  if (document_ && source_.format.format) StartReading();
  update();
}

void WaveformView::Clear() {
  job_->CancelAndWait();
  progress_->stop();
  document_.reset();
  source_ = {};
  peaks_ = {};
  stopped_ = cancelled_ = false;
  update();
}

bool WaveformView::Reading() const {
  return job_->running();
}

void WaveformView::Cancel() {
  // Recorded only when a reading is running, so a Cancel with nothing to stop leaves the message
  // unchanged.
  cancelled_ = job_->running();
  job_->Cancel();
}

void WaveformView::StartReading() {
  preview::PeakRequest request;
  request.dataOffset = source_.dataOffset;
  request.dataBytes = source_.dataBytes;
  request.format = *source_.format.format;
  auto result = std::make_shared<preview::Peaks>();
  // The work holds the document, so that its file stays open while it reads.
  job_->Start(
      source_.dataBytes,
      [document = document_, request, result](search::Control& control) {
        *result = preview::ComputePeaks(document->file(), request, &control);
      },
      [this, result] {
        progress_->stop();
        peaks_ = std::move(*result);
        // A read that ended short (the file shrank) shows what it read.
        stopped_ = cancelled_ && !peaks_.complete;
        update();
        emit readingEnded();
      });
  progress_->start();
}

QString WaveformView::message() const {
  if (!document_) return {};
  if (!source_.format.format) return QString::fromStdString(source_.format.refusal);
  if (job_->running()) return QString("Reading the samples: %1% (Esc stops)").arg(job_->Percent());
  if (stopped_) return "Reading the samples was stopped.";
  if (peaks_.frames == 0) return "The data chunk holds no whole frame.";
  return {};
}

QRect WaveformView::NameRect() const {
  return {0, 0, width(), fontMetrics().height() + 2};
}

QRect WaveformView::SegmentRect() const {
  return {0, height() - kSegmentHeight, width(), kSegmentHeight};
}

QRect WaveformView::LaneRect(int channel) const {
  const int channels = std::max<int>(static_cast<int>(peaks_.channels), 1);
  const int top = NameRect().bottom() + 1;
  // The height between the name row and the segment bar is split evenly among the lanes, at least
  // one pixel each: 2 channels over 100 pixels give 50 each.
  const int lane = std::max((SegmentRect().top() - top) / channels, 1);
  return {0, top + channel * lane, width(), lane};
}

int WaveformView::ColumnOf(uint64_t frame) const {
  if (peaks_.frames == 0 || width() <= 0) return 0;
  // The 128-bit product keeps frame × width from overflowing. Frames past the end are clamped, so
  // frame == frames maps to column width.
  const auto wide = static_cast<unsigned __int128>(std::min(frame, peaks_.frames));
  return static_cast<int>(wide * static_cast<uint64_t>(width()) / peaks_.frames);
}

uint64_t WaveformView::FrameAt(int x) const {
  if (peaks_.frames == 0 || width() <= 0) return 0;
  // Column x starts at frame x × frames / width: with 1000 frames and a width of 400, column 2
  // gives frame 5.
  const auto column = static_cast<uint64_t>(std::clamp(x, 0, width() - 1));
  return static_cast<uint64_t>(static_cast<unsigned __int128>(column) * peaks_.frames /
                               static_cast<uint64_t>(width()));
}

QSize WaveformView::sizeHint() const {
  return {400, 8 * fontMetrics().height()};
}

void WaveformView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  const QString text = message();
  if (!text.isEmpty()) {
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
    return;
  }
  if (peaks_.frames == 0) return;
  // Loops under the waveform, cue points and segments over it.
  for (const preview::Loop& loop : source_.loops) {
    // A loop whose end lies before its start is drawn as a single column.
    const int from = ColumnOf(loop.start), to = ColumnOf(std::max(loop.end, loop.start));
    painter.fillRect(QRect(from, NameRect().bottom() + 1, to - from + 1,
                           SegmentRect().top() - NameRect().bottom() - 1),
                     kLoopColor);
  }
  DrawWave(painter);
  DrawMarks(painter);
}

void WaveformView::DrawWave(QPainter& painter) const {
  const int columns = width();
  const auto spans = static_cast<uint64_t>(peaks_.spans);
  for (uint32_t channel = 0; channel < peaks_.channels; ++channel) {
    const QRect lane = LaneRect(static_cast<int>(channel));
    const double half = (lane.height() - 1) / 2.0;
    const double middle = lane.top() + half;
    painter.fillRect(QRect(0, static_cast<int>(middle), columns, 1), palette().mid());
    for (int x = 0; x < columns; ++x) {
      const auto column = static_cast<uint64_t>(x);
      // The spans of this column; at least one, so that a short sound fills the width.
      uint64_t first = column * spans / static_cast<uint64_t>(columns);
      uint64_t end = (column + 1) * spans / static_cast<uint64_t>(columns);
      // With more columns than spans, first and end can coincide, and forcing end past first
      // repeats a span over several columns. Clamping first keeps it a valid index: 3 spans over
      // 10 columns give column 9 span 2.
      end = std::max(end, first + 1);
      first = std::min(first, spans - 1);
      // These start inverted, so the first span read sets both. If no span is read (there are
      // none), lo stays above hi and the column is skipped.
      double lo = 1e300, hi = -1e300;
      for (uint64_t s = first; s < end && s < spans; ++s) {
        lo = std::min(lo, peaks_.Min(channel, static_cast<uint32_t>(s)));
        hi = std::max(hi, peaks_.Max(channel, static_cast<uint32_t>(s)));
      }
      if (lo > hi) continue;
      const auto y = [&](double v) {
        // Samples are clamped to ±1 and mapped so that +1 is the lane's top and -1 its bottom,
        // since y grows downward.
        return static_cast<int>(std::lround(middle - std::clamp(v, -1.0, 1.0) * half));
      };
      const int top = y(hi), bottom = y(lo);
      painter.fillRect(QRect(x, top, 1, bottom - top + 1), kWaveColor);
    }
  }
}

void WaveformView::DrawMarks(QPainter& painter) const {
  const QRect names = NameRect();
  for (const preview::Segment& segment : source_.segments) {
    const int from = ColumnOf(segment.start);
    // A zero-length segment still gets one column; its last frame is start + length - 1.
    const int to = ColumnOf(segment.start + std::max<uint64_t>(segment.length, 1) - 1);
    painter.fillRect(QRect(from, SegmentRect().top(), to - from + 1, kSegmentHeight),
                     kSegmentColor);
  }
  // Lines through the lanes where the cue points are few; ticks in the names' row where
  // they would crowd out the waveform (a SoundFont's hundreds of samples). A name is
  // written where the one before it leaves room.
  std::vector<const preview::CuePoint*> cues;
  for (const preview::CuePoint& cue : source_.cues) cues.push_back(&cue);
  // Sorted by frame so that the name pass below can skip overlaps with the name before; the stable
  // sort keeps equal frames in source order.
  std::stable_sort(cues.begin(), cues.end(),
                   [](const auto* a, const auto* b) { return a->frame < b->frame; });
  const bool crowded = cues.size() * kCueSpacing > static_cast<size_t>(std::max(width(), 1));
  const int lineBottom = crowded ? names.bottom() : SegmentRect().top() - 1;
  painter.setPen(palette().color(QPalette::Text));
  for (const preview::CuePoint* cue : cues)
    painter.fillRect(QRect(ColumnOf(cue->frame), names.top(), 1, lineBottom - names.top() + 1),
                     kCueColor);
  int namesEnd = std::numeric_limits<int>::min();
  for (const preview::CuePoint* cue : cues) {
    const int x = ColumnOf(cue->frame);
    // Skipped when its text, which starts at x + 3, would begin before the previous name's end
    // plus one average character.
    if (x + 3 < namesEnd) continue;
    const QString name =
        cue->name.empty() ? QString::number(cue->id) : QString::fromStdString(cue->name);
    const int textWidth = fontMetrics().horizontalAdvance(name);
    // On the ground, so that the ticks of the cue points it covers do not cross it.
    painter.fillRect(QRect(x + 2, names.top(), textWidth + 2, names.height()), palette().base());
    painter.drawText(QRect(x + 3, names.top(), width() - x - 3, names.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
    namesEnd = x + 3 + textWidth + fontMetrics().averageCharWidth();
  }
}

void WaveformView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || peaks_.frames == 0 || !message().isEmpty()) return;
  const uint64_t frame = FrameAt(event->position().toPoint().x());
  // message() is empty only when a format is present, so the check above makes this dereference
  // valid.
  const uint64_t stride = source_.format.format->blockAlign;
  // Each frame takes blockAlign bytes: frame 10 with a blockAlign of 4 chooses the 4 bytes at
  // dataOffset + 40.
  emit bytesChosen(source_.dataOffset + frame * stride, stride);
}

void WaveformView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && job_->running()) {
    Cancel();
    return;
  }
  // Other keys, and an Esc with nothing being read, go to QWidget so that parent widgets still see
  // them.
  QWidget::keyPressEvent(event);
}
