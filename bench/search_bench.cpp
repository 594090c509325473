// Find and Go to on a file of 10,000,000 chunks: the next id and text match over the node
// store (the worst case, a full circle without a match), a byte pattern over the file from
// the page cache, and the chunk holding an offset. Inputs are written on the fly into a
// temporary directory (about 160 MB). Run:
// cmake --build build-release --target tavrel_search_bench &&
// build-release/bench/tavrel_search_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <random>

#include "generate.h"
#include "riff/file_source.h"
#include "riff/header_check.h"
#include "riff/walk.h"
#include "search/byte_search.h"
#include "search/chunk_at.h"
#include "search/node_search.h"

namespace {

constexpr uint32_t kFrames = 10'000'000;

struct Input {
  std::string dir, path;
  std::unique_ptr<riff::FileSource> file;
  uint64_t size = 0;
  riff::ChunkTree tree;
};
Input* g = nullptr;

void Setup() {
  g = new Input;
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-search-XXXXXX").string();
  g->dir = mkdtemp(pattern.data());
  g->path = g->dir + "/frames.avi";
  bench::WriteAviLike(g->path, kFrames);
  g->file = riff::FileSource::Open(g->path);
  g->size = g->file->Size();
  const riff::FileHeader header = riff::CheckHeader(*g->file);
  riff::ParseChunks(*g->file, 0, riff::TopLevelLength(header.size), g->tree);
}

void Teardown() {
  std::filesystem::remove_all(g->dir);
  delete g;
}

// The next match of an id or a text from the first node; with no match anywhere, every
// node is looked at once.
void BM_FindNextNode(benchmark::State& state) {
  const auto query = state.range(0) == 0 ? search::IdQuery("JUNK") : search::TextQuery("zzz");
  for (auto _ : state) {
    search::Control control;
    const auto found =
        search::FindNode(g->tree, nullptr, *query, 0, search::Direction::kForward, control);
    benchmark::DoNotOptimize(found);
  }
  state.counters["nodes"] = double(g->tree.size());
  state.SetLabel(state.range(0) == 0 ? "id JUNK, none in the file" : "text zzz, none");
}
BENCHMARK(BM_FindNextNode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A byte pattern that is nowhere in the file: every byte read and looked at once.
void BM_FindBytes(benchmark::State& state) {
  const std::string text = "TAVREL-NOT-HERE";
  const std::vector<uint8_t> pattern(text.begin(), text.end());
  for (auto _ : state) {
    search::Control control;
    const auto found =
        search::FindBytes(*g->file, g->size, pattern, 0, search::Direction::kForward, control);
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g->size));
}
BENCHMARK(BM_FindBytes)->Unit(benchmark::kMillisecond);

// The innermost chunk at random offsets of the file.
void BM_GoToOffset(benchmark::State& state) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<uint64_t> offsets(0, g->size - 1);
  for (auto _ : state) benchmark::DoNotOptimize(search::InnermostChunkAt(g->tree, offsets(random)));
  state.counters["nodes"] = double(g->tree.size());
}
BENCHMARK(BM_GoToOffset)->Unit(benchmark::kNanosecond);

// Find in the window into a list of 10,000,000 children never opened before: the node
// found ("LAST", the last child), then its row in its list, which the view needs to
// select it. Each round takes a fresh tree (walked outside the time), as a newly opened
// file has. Arg: 0 for leaves only, else a list every that many children.
void BM_FirstFindInLongList(benchmark::State& state) {
  const auto listEvery = uint32_t(state.range(0));
  const std::string path = g->dir + "/long" + std::to_string(listEvery) + ".riff";
  const uint64_t chunks = bench::WriteLongList(path, kFrames, listEvery);
  const auto file = riff::FileSource::Open(path);
  const riff::FileHeader header = riff::CheckHeader(*file);
  const auto query = search::IdQuery("LAST");
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = std::make_unique<riff::ChunkTree>();
    riff::ParseChunks(*file, 0, riff::TopLevelLength(header.size), *tree);
    state.ResumeTiming();
    search::Control control;
    const auto found =
        search::FindNode(*tree, nullptr, *query, 0, search::Direction::kForward, control);
    benchmark::DoNotOptimize(tree->Row(found.node));
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.counters["chunks"] = double(chunks);
  state.SetLabel(listEvery ? "a list every " + std::to_string(listEvery) + " children"
                           : "leaves only");
  std::filesystem::remove(path);
}
BENCHMARK(BM_FirstFindInLongList)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Setup();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Teardown();
  return 0;
}
