// Fuzzes the previews' core with a whole file: the file map over it, and for every chunk
// the waveform's format, marks and peaks and the picture a chunk hands on.
#include <cstddef>
#include <cstdint>

#include "preview/file_map.h"
#include "preview/image_source.h"
#include "preview/peaks.h"
#include "preview/wave_source.h"
#include "riff/fourcc.h"
#include "riff/walk.h"

namespace {

constexpr int32_t kMaxNodes = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  riff::MemorySource source(std::vector<uint8_t>(data, data + size));
  riff::ChunkTree tree;
  // ANMF frames hold subchunks after their 16-byte header, as the shipped description says.
  riff::WalkFile(source, size, tree, {},
                 [](uint32_t id, std::optional<uint32_t>) -> std::optional<uint32_t> {
                   if (id == riff::MakeFourCC('A', 'N', 'M', 'F')) return 16;
                   return std::nullopt;
                 });
  const preview::FileMap map(tree, 37, 6);
  for (int c = 0; c < map.columns(); c += 5)
    for (int band = 0; band < map.bands(); ++band)
      (void)preview::ChunkAtLevel(tree, map.OffsetOf(c), band);
  const int32_t nodes = std::min<int32_t>(int32_t(tree.size()), kMaxNodes);
  for (int32_t n = 0; n < nodes; ++n) {
    (void)preview::NodeExtent(tree, n);
    if (auto wave = preview::FindWaveSource(tree, source, n); wave && wave->format.format) {
      preview::PeakRequest request;
      request.dataOffset = wave->dataOffset;
      request.dataBytes = std::min<uint64_t>(wave->dataBytes, 1 << 20);
      request.format = *wave->format.format;
      request.spans = 7;
      (void)preview::ComputePeaks(source, request);
    }
    if (auto image = preview::FindImageSource(tree, source, n)) {
      if (!image->format.empty() && image->file.empty()) __builtin_trap();
    }
  }
  return 0;
}
