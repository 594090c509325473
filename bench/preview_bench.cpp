// The file map and the waveform on large files: the map's layout and a whole draw of the
// map widget on 10,000,000 chunks and on a 5 GiB RF64, and the peaks of the RF64's 5 GiB
// of samples read from the page cache. Inputs are written on the fly into a temporary
// directory (about 160 MB, and a sparse file). Run:
// cmake --build build-release --target tavrel_preview_bench &&
// QT_QPA_PLATFORM=offscreen build-release/bench/tavrel_preview_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "app/file_map_view.h"
#include "generate.h"
#include "inspector/document.h"
#include "preview/file_map.h"
#include "preview/peaks.h"
#include "preview/wave_source.h"

namespace {

constexpr uint32_t kFrames = 10'000'000;
constexpr uint64_t kRf64Data = 5ull << 30;
constexpr int kColumns = 1920;

struct Input {
  std::string dir;
  std::shared_ptr<const inspector::Document> avi, rf64;
};
Input* g = nullptr;

std::shared_ptr<const inspector::Document> Open(const std::string& path) {
  auto opened = inspector::Document::Open(path, g->dir + "/", "");
  if (!opened.document) throw std::runtime_error("cannot open " + path);
  return opened.document;
}

void Setup() {
  g = new Input;
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-map-XXXXXX").string();
  g->dir = mkdtemp(pattern.data());
  bench::WriteAviLike(g->dir + "/frames.avi", kFrames);
  bench::WriteSparseRf64(g->dir + "/long.wav", kRf64Data);
  g->avi = Open(g->dir + "/frames.avi");
  g->rf64 = Open(g->dir + "/long.wav");
}

void Teardown() {
  std::filesystem::remove_all(g->dir);
  delete g;
}

const inspector::Document& Doc(int which) {
  return which == 0 ? *g->avi : *g->rf64;
}

// The layout alone: every node once, every column once per band.
void BM_FileMapLayout(benchmark::State& state) {
  const riff::ChunkTree& tree = Doc(int(state.range(0))).tree();
  for (auto _ : state) {
    const preview::FileMap map(tree, kColumns, FileMapView::kMaxBands);
    benchmark::DoNotOptimize(map.At(0, 0));
  }
  state.counters["nodes"] = double(tree.size());
}
BENCHMARK(BM_FileMapLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a user waits for when the map is shown: the layout and one paint of the widget.
void BM_FileMapDraw(benchmark::State& state) {
  const auto& document = state.range(0) == 0 ? g->avi : g->rf64;
  FileMapView view;
  view.resize(kColumns, 60);
  QImage image(view.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    view.SetDocument(document);
    view.render(&image);
  }
}
BENCHMARK(BM_FileMapDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A paint alone, the layout kept: as when the dump scrolls and the bar moves.
void BM_FileMapRepaint(benchmark::State& state) {
  FileMapView view;
  view.resize(kColumns, 60);
  view.SetDocument(g->avi);
  QImage image(view.size(), QImage::Format_RGB32);
  for (auto _ : state) view.render(&image);
}
BENCHMARK(BM_FileMapRepaint)->Unit(benchmark::kMillisecond);

// The peaks of 5 GiB of 16-bit stereo samples (a hole: zeros from the page cache).
void BM_Peaks5GiB(benchmark::State& state) {
  const inspector::Document& doc = *g->rf64;
  int32_t data = -1;
  for (int32_t i = 0; i < int32_t(doc.tree().size()); ++i)
    if (doc.tree().Text(i) == "data") data = i;
  const auto wave = preview::FindWaveSource(doc.tree(), doc.file(), data);
  preview::PeakRequest request;
  request.dataOffset = wave->dataOffset;
  request.dataBytes = wave->dataBytes;
  request.format = *wave->format.format;
  for (auto _ : state) {
    const preview::Peaks peaks = preview::ComputePeaks(doc.file(), request);
    benchmark::DoNotOptimize(peaks.frames);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wave->dataBytes));
}
BENCHMARK(BM_Peaks5GiB)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Setup();
  benchmark::RunSpecifiedBenchmarks();
  Teardown();
  benchmark::Shutdown();
  return 0;
}
