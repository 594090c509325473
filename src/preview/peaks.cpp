/*
 * Computes waveform peaks by reading a sample range in blocks of about 256 KiB and folding each
 * block's whole frames into per-channel, per-span minima and maxima. Fold is instantiated once per
 * sample type, and FoldAny picks the instantiation at run time. Within a run of frames that share
 * a span, samples are compared in their stored form and scaled only once per run. SpanOf and
 * FirstFrame map frames to spans; Fold depends on FirstFrame(span + 1) being the first frame
 * SpanOf puts past `span`.
 */
#include "preview/peaks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace preview {
namespace {

using Wide = unsigned __int128;

constexpr size_t kBlockBytes = 256 * 1024;

constexpr bool IsFloat(SampleType type) {
  return type == SampleType::kFloat32 || type == SampleType::kFloat64;
}

// A sample as stored: integers as int32_t (8-bit ones still offset by 128), floats as
// double. Compared as stored, scaled once per span.
template <SampleType T>
auto Stored(const uint8_t* p) {
  // Unsigned 8-bit samples stay 0..255; Scaled removes the 128 offset.
  if constexpr (T == SampleType::kUnsigned8) {
    return static_cast<int32_t>(p[0]);
  } else if constexpr (T == SampleType::kSigned16) {
    return static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8)));
  } else if constexpr (T == SampleType::kSigned24) {
    // The three bytes are placed in the top of 32 bits, then shifted right arithmetically to
    // sign-extend: bytes 00 00 80 give -8388608.
    const uint32_t u = static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                       static_cast<uint32_t>(p[2]) << 24;
    return static_cast<int32_t>(u) >> 8;
  } else if constexpr (T == SampleType::kSigned32) {
    const uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(u);
  } else if constexpr (T == SampleType::kFloat32) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return static_cast<double>(f);
  } else {
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
  }
}

template <SampleType T>
double Scaled(decltype(Stored<T>(nullptr)) v) {
  // Unsigned 8-bit 0 gives -1.0 and 255 gives 0.9921875. Scaling is increasing, so the stored
  // minimum still maps to the scaled minimum.
  if constexpr (T == SampleType::kUnsigned8) return (v - 128) / 128.0;
  if constexpr (T == SampleType::kSigned16) return v / 32768.0;
  if constexpr (T == SampleType::kSigned24) return v / 8388608.0;
  if constexpr (T == SampleType::kSigned32) return v / 2147483648.0;
  return static_cast<double>(v);
}

template <SampleType T>
constexpr uint32_t kBytes = T == SampleType::kUnsigned8  ? 1
                            : T == SampleType::kSigned16 ? 2
                            : T == SampleType::kSigned24 ? 3
                            : T == SampleType::kFloat64  ? 8
                                                         : 4;

// Folds `count` frames at `frames`, the first of them frame `frame`, into their spans:
// one run of frames per span, one channel at a time.
template <SampleType T>
void Fold(const uint8_t* frames, uint64_t count, uint64_t frame, uint32_t stride, Peaks& peaks) {
  using Value = decltype(Stored<T>(nullptr));
  for (uint64_t i = 0; i < count;) {
    const uint32_t span = peaks.SpanOf(frame + i);
    // A run ends at the block's end or at the next span's first frame, whichever comes first, so
    // every frame in a run falls in one span.
    const uint64_t run = std::min(count - i, peaks.FirstFrame(span + 1) - (frame + i));
    for (uint32_t c = 0; c < peaks.channels; ++c) {
      const uint8_t* p = frames + i * stride + c * kBytes<T>;
      // `lo` starts above and `hi` below every value, so a run of only NaN leaves lo > hi and is
      // skipped.
      Value lo = std::numeric_limits<Value>::max(), hi = std::numeric_limits<Value>::lowest();
      for (uint64_t k = 0; k < run; ++k, p += stride) {
        const Value v = Stored<T>(p);
        if constexpr (IsFloat(T)) {
          if (std::isnan(v)) continue;
        }
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      if (lo > hi) continue;  // NaN only
      // Cells are channel-major: channel c's spans are contiguous.
      const size_t at = size_t{c} * peaks.spans + span;
      // Merged with earlier runs, since one span can be split across two blocks.
      peaks.min[at] = std::min(peaks.min[at], Scaled<T>(lo));
      peaks.max[at] = std::max(peaks.max[at], Scaled<T>(hi));
    }
    i += run;
  }
}

void FoldAny(SampleType type, const uint8_t* frames, uint64_t count, uint64_t frame,
             uint32_t stride, Peaks& peaks) {
  switch (type) {
    case SampleType::kUnsigned8:
      return Fold<SampleType::kUnsigned8>(frames, count, frame, stride, peaks);
    case SampleType::kSigned16:
      return Fold<SampleType::kSigned16>(frames, count, frame, stride, peaks);
    case SampleType::kSigned24:
      return Fold<SampleType::kSigned24>(frames, count, frame, stride, peaks);
    case SampleType::kSigned32:
      return Fold<SampleType::kSigned32>(frames, count, frame, stride, peaks);
    case SampleType::kFloat32:
      return Fold<SampleType::kFloat32>(frames, count, frame, stride, peaks);
    case SampleType::kFloat64:
      return Fold<SampleType::kFloat64>(frames, count, frame, stride, peaks);
  }
}

}  // namespace

uint32_t Peaks::SpanOf(uint64_t frame) const {
  if (frames == 0) return 0;
  // 128-bit arithmetic keeps frame * spans from overflowing. Frames past the end count as the last
  // frame. For example, with 10 frames in 4 spans, frame 3 maps to span 12 / 10 = 1.
  return static_cast<uint32_t>(Wide{std::min(frame, frames - 1)} * spans / frames);
}

uint64_t Peaks::FirstFrame(uint32_t span) const {
  if (span >= spans) return frames;
  // Rounds span * frames / spans up, so it is the first frame SpanOf maps to `span`. For 10 frames
  // in 4 spans, the first frames are 0, 3, 5 and 8.
  return static_cast<uint64_t>((Wide{span} * frames + spans - 1) / spans);
}

Peaks ComputePeaks(riff::ByteSource& source, const PeakRequest& request, search::Control* control) {
  Peaks peaks;
  const uint32_t stride = request.format.blockAlign;
  if (stride == 0 || request.format.channels == 0) return peaks;
  // A trailing partial frame is not counted.
  peaks.frames = request.dataBytes / stride;
  // At least one span is asked for, but never more spans than frames, so no span is empty. With 0
  // frames, spans is 0.
  peaks.spans =
      static_cast<uint32_t>(std::min<uint64_t>(peaks.frames, std::max<uint32_t>(request.spans, 1)));
  peaks.channels = std::min<uint32_t>(request.format.channels, std::max(request.maxChannels, 1u));
  const size_t cells = size_t{peaks.channels} * peaks.spans;
  peaks.min.assign(cells, std::numeric_limits<double>::infinity());
  peaks.max.assign(cells, -std::numeric_limits<double>::infinity());
  if (peaks.frames == 0) {
    peaks.complete = true;
    return peaks;
  }

  // A frame wider than a block still gets a one-frame buffer.
  const uint64_t framesPerBlock = std::max<uint64_t>(kBlockBytes / stride, 1);
  std::vector<uint8_t> block(static_cast<size_t>(framesPerBlock * stride));
  for (uint64_t frame = 0; frame < peaks.frames;) {
    if (control && control->Cancelled()) return peaks;
    const uint64_t want = std::min(framesPerBlock, peaks.frames - frame);
    const size_t bytes = static_cast<size_t>(want * stride);
    // Only whole frames are folded. The bytes of a partial frame still count toward progress, and
    // a short read ends the work with `complete` left false.
    const size_t got = source.ReadAt(request.dataOffset + frame * stride, block.data(), bytes);
    const uint64_t whole = got / stride;
    FoldAny(request.format.type, block.data(), whole, frame, stride, peaks);
    if (control) control->Add(got);
    if (got < bytes) return peaks;  // the file ended or failed under the read
    frame += whole;
  }
  peaks.complete = true;
  return peaks;
}

}  // namespace preview
