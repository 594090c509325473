// Benchmarks of the walk, the window and the description loader, each beside its floor.
// Inputs are written on the fly into a temporary directory. Run: bench/run.sh
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <QTreeView>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "descriptions/list_def_loader.h"
#include "generate.h"
#include "hexview/hex_view.h"
#include "measure.h"
#include "riff/fourcc.h"
#include "riff/header_check.h"
#include "riff/walk.h"
#include "support/window_parts.h"

namespace {

// Paths of the generated inputs, all inside the temporary directory, filled once in main before
// any benchmark runs. aviChunks is the count WriteAviLike returns and is the divisor of every
// per-chunk figure. BytesPerNode counts nestedDepth + 1 nodes for the nested file.
struct Inputs {
  std::string dir;
  std::string avi, nested, smallWav, hugeWav, rld, smallRf64, hugeRf64;
  uint64_t aviChunks = 0;
  uint32_t nestedDepth = 1000000;
};
Inputs g;
// Set in main only after the window is shown, so every window benchmark depends on main having
// built it first.
TFrmMain* g_window = nullptr;

// Opens the file, checks its header and walks the chunks from offset 0 over the length
// TopLevelLength derives from the header's size. Each list type met is passed to OnListType with
// g.dir as both lookup directories. The description tables are new on each call, so nothing found
// in one iteration carries over to the next.
riff::WalkResult WalkFile(const std::string& path, riff::ChunkTree& tree) {
  auto file = riff::FileSource::Open(path);
  const auto header = riff::CheckHeader(*file);
  descriptions::DescriptionTables defs;
  const descriptions::LookupDirs dirs{g.dir, g.dir};
  return riff::ParseChunks(*file, 0, riff::TopLevelLength(header.size), tree,
                           [&](uint32_t t) { descriptions::OnListType(defs, t, dirs); });
}

// The floor for BM_Walk: only counts headers. The inverted, iteration-invariant rate turns total
// time into time per chunk. For example, 1,000,000 chunks scanned in 20 ms gives 20 ns per chunk.
void BM_RawScanFloor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench::CountHeaders(g.avi));
  state.counters["ns_per_chunk"] =
      benchmark::Counter(double(g.aviChunks), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void BM_Walk(benchmark::State& state) {
  for (auto _ : state) {
    // The tree is built inside the loop, so each iteration starts empty and its destruction is
    // timed too.
    riff::ChunkTree tree;
    benchmark::DoNotOptimize(WalkFile(g.avi, tree));
  }
  state.counters["ns_per_chunk"] =
      benchmark::Counter(double(g.aviChunks), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

// The whole-file walk: the first RIFF as BM_Walk, then whatever follows it (nothing here),
// with the faults kept. Must stay at BM_Walk's speed.
void BM_WalkWholeFile(benchmark::State& state) {
  for (auto _ : state) {
    riff::ChunkTree tree;
    auto file = riff::FileSource::Open(g.avi);
    descriptions::DescriptionTables defs;
    const descriptions::LookupDirs dirs{g.dir, g.dir};
    benchmark::DoNotOptimize(riff::WalkFile(
        *file, file->Size(), tree, [&](uint32_t t) { descriptions::OnListType(defs, t, dirs); }));
  }
  state.counters["ns_per_chunk"] =
      benchmark::Counter(double(g.aviChunks), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

// Opening an RF64 WAV through ds64: 5 MB (0) beside a sparse 5 GiB (1).
void BM_OpenRf64(benchmark::State& state) {
  // Range 0 picks the 5 MB file and range 1 the 5 GiB one. The summary divides /1 by /0, so a
  // ratio near 1 means the open time does not grow with the data size.
  const std::string& path = state.range(0) ? g.hugeRf64 : g.smallRf64;
  for (auto _ : state) {
    riff::ChunkTree tree;
    auto file = riff::FileSource::Open(path);
    // No list-type callback is given here, so no description is looked up during this walk.
    benchmark::DoNotOptimize(riff::WalkFile(*file, file->Size(), tree));
  }
}

void BM_WalkNested(benchmark::State& state) {
  for (auto _ : state) {
    riff::ChunkTree tree;
    benchmark::DoNotOptimize(WalkFile(g.nested, tree));
  }
}

void BM_OpenFileInWindow(benchmark::State& state) {
  for (auto _ : state) {
    // The same file is reopened on every iteration. rowCount is read so that the model is queried
    // after each open.
    g_window->OpenFile(QString::fromStdString(g.avi));
    benchmark::DoNotOptimize(g_window->model()->rowCount());
  }
  state.counters["ns_per_chunk"] =
      benchmark::Counter(double(g.aviChunks), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

// Searches only the direct children of the first root row for one whose display text equals
// `text`. Returns an invalid index when none matches.
QModelIndex Child(const QString& text) {
  const auto* model = g_window->model();
  const QModelIndex root = model->index(0, 0);
  for (int r = 0; r < model->rowCount(root); ++r)
    if (model->index(r, 0, root).data().toString() == text) return model->index(r, 0, root);
  return {};
}

const std::string& WavFor(const benchmark::State& state) {
  // Range 0 selects the 1 MiB WAV and any other value the large one.
  return state.range(0) ? g.hugeWav : g.smallWav;
}

void BM_SelectDescribedChunk(benchmark::State& state) {
  // The file is opened and "fmt " is found once, outside the timed loop. Only ShowNode is timed.
  g_window->OpenFile(QString::fromStdString(WavFor(state)));
  const QModelIndex fmt = Child("fmt ");
  for (auto _ : state) g_window->ShowNode(fmt);
  state.SetLabel(state.range(0) ? "3.5 GiB file" : "1 MiB file");
}

void BM_PaintDumpPage(benchmark::State& state) {
  g_window->OpenFile(QString::fromStdString(WavFor(state)));
  // Selecting "data" once makes the hex view show that chunk. After that, each iteration only
  // repaints it.
  window_parts::Tree(*g_window)->selectionModel()->setCurrentIndex(
      Child("data"), QItemSelectionModel::ClearAndSelect);
  for (auto _ : state) window_parts::HexView(*g_window)->repaint();
  // The label reports the columns and the number of lines the view actually painted at this window
  // size.
  state.SetLabel((state.range(0) ? "3 GiB chunk, " : "1 MiB chunk, ") +
                 std::to_string(window_parts::HexView(*g_window)->layout().cols) + " bytes x " +
                 std::to_string(window_parts::HexView(*g_window)->VisibleLines().size()) +
                 " lines");
}

void BM_ScrollToLastLine(benchmark::State& state) {
  g_window->OpenFile(QString::fromStdString(WavFor(state)));
  const QModelIndex data = Child("data");
  window_parts::Tree(*g_window)->selectionModel()->setCurrentIndex(
      data, QItemSelectionModel::ClearAndSelect);
  QScrollBar* bar = window_parts::Bar(*g_window);
  for (auto _ : state) {
    // Jumping back to 0 first makes each iteration a real move to the maximum, not a set to the
    // value the bar already holds.
    bar->setValue(0);
    bar->setValue(bar->maximum());
    window_parts::HexView(*g_window)->repaint();
  }
  // The label takes the first 8 characters of the last painted line. It stays empty if nothing was
  // painted.
  const QString last = window_parts::HexView(*g_window)->VisibleLines().isEmpty()
                           ? ""
                           : window_parts::HexView(*g_window)->VisibleLines().last();
  state.SetLabel((state.range(0) ? "3 GiB chunk, last line " : "1 MiB chunk, last line ") +
                 last.left(8).toStdString());
}

void BM_LoadDescription(benchmark::State& state) {
  // The file's size is read once so that SetBytesProcessed gives a throughput comparable with
  // BM_ReadDescriptionFloor.
  const uint64_t size = std::filesystem::file_size(g.rld);
  for (auto _ : state) {
    descriptions::DescriptionTables defs;
    descriptions::LoadListDef(defs, riff::MakeFourCC('b', 'n', 'c', 'h'), {g.dir, ""});
    benchmark::DoNotOptimize(defs.numChunkDefs);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * size));
}

// Reading the same file's bytes into memory: the floor of loading a description.
void BM_ReadDescriptionFloor(benchmark::State& state) {
  const uint64_t size = std::filesystem::file_size(g.rld);
  // The buffer is allocated once, outside the loop. Each iteration times only opening the file and
  // reading it whole.
  std::vector<uint8_t> buffer(size);
  for (auto _ : state) {
    auto file = riff::FileSource::Open(g.rld);
    benchmark::DoNotOptimize(file->ReadAt(0, buffer.data(), buffer.size()));
  }
  state.SetBytesProcessed(int64_t(state.iterations() * size));
}

// The summary in main looks results up by these names, with "/0" or "/1" appended for Arg runs.
BENCHMARK(BM_RawScanFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFileInWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkNested)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkWholeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRf64)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectDescribedChunk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintDumpPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollToLastLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDescriptionFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDescription)->Unit(benchmark::kMicrosecond);

class Recorder : public benchmark::ConsoleReporter {
 public:
  // A later run with the same name overwrites the earlier figure.
  std::map<std::string, double> realTime;  // in each benchmark's own unit
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time is stored and the runs are still passed on, so the console output is
    // unchanged.
    for (const auto& run : runs) realTime[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Peak memory added by opening a file in the window, measured in a fresh process so that
// no earlier peak hides it.
double BytesPerNode(int argc, char** argv, const std::string& path, uint64_t nodes) {
  // Runs in a forked child that builds its own application and window. It reads VmRSS before
  // opening and VmHWM after, so the result is (peak − before) in KiB × 1024 / nodes. For example,
  // 48,000 KiB over 1,000,000 chunks gives 49.2 bytes per node. The double comes back through the
  // pipe, and any failure yields -1.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  // main calls this before it creates its own QApplication, so the child starts without one and
  // can make its own.
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    QApplication app(argc, argv);
    TFrmMain window;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    const long before = bench::StatusKiB("VmRSS:");
    window.OpenFile(QString::fromStdString(path));
    QApplication::processEvents();
    const long peak = bench::StatusKiB("VmHWM:");
    const double perNode = double(peak - before) * 1024.0 / double(nodes);
    if (write(pipeFds[1], &perNode, sizeof perNode) != sizeof perNode) _exit(1);
    // _exit ends the child without running the destructors and exit handlers it shares with the
    // parent's copy.
    _exit(0);
  }
  close(pipeFds[1]);
  double perNode = -1;
  // If the child dies before writing, read returns fewer bytes and the result stays -1.
  if (read(pipeFds[0], &perNode, sizeof perNode) != sizeof perNode) perNode = -1;
  close(pipeFds[0]);
  // Reaps the child, so no zombie remains while the benchmarks run.
  waitpid(child, nullptr, 0);
  return perNode;
}

}  // namespace

int main(int argc, char** argv) {
  // A value of 0 keeps any QT_QPA_PLATFORM the caller already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // First: --help ends the process here, before any input is written.
  benchmark::Initialize(&argc, argv);
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. The trailing
  // slash lets the file names below be appended directly.
  char pattern[] = "/tmp/tavrel-bench-XXXXXX";
  g.dir = std::string(mkdtemp(pattern)) + "/";
  g.avi = g.dir + "movie.avi";
  g.nested = g.dir + "nested.riff";
  g.smallWav = g.dir + "small.wav";
  g.hugeWav = g.dir + "huge.wav";
  g.rld = g.dir + "bnch.rld";
  g.smallRf64 = g.dir + "small.rf64.wav";
  g.hugeRf64 = g.dir + "huge.rf64.wav";
  std::printf("Writing inputs into %s ...\n", g.dir.c_str());
  // The chunk count comes from the writer itself, so the per-chunk figures match what was actually
  // written.
  g.aviChunks = bench::WriteAviLike(g.avi, 1000000);
  bench::WriteNestedLists(g.nested, g.nestedDepth);
  bench::WriteSparseWav(g.smallWav, 1u << 20, 4096);
  bench::WriteSparseWav(g.hugeWav, 3u << 30, 512u << 20);
  bench::WriteDescription(g.rld, 256);
  bench::WriteSparseRf64(g.smallRf64, 5u << 20);
  bench::WriteSparseRf64(g.hugeRf64, uint64_t(5) << 30);
  // Written into g.dir, the directory every lookup here is given.
  std::ofstream(g.dir + "wave.rld") << "WAVE audio\nfmt \tFormat\nu16\tFormat tag\nu16\tChannels\n"
                                       "u32\tSample rate\nu32\tByte rate\nu16\tBlock align\n"
                                       "u16\tBits per sample\n";

  // Both measurements run before this process creates its window, so their children inherit none
  // of its memory.
  const double aviBytes = BytesPerNode(argc, argv, g.avi, g.aviChunks);
  const double nestedBytes = BytesPerNode(argc, argv, g.nested, g.nestedDepth + 1);

  QApplication app(argc, argv);
  TFrmMain window;
  window.resize(1000, 700);
  window.show();
  QApplication::processEvents();
  g_window = &window;

  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  // A ratio is printed only when both of its runs are present, so a filtered run simply drops
  // those lines.
  auto& t = recorder.realTime;

  std::printf("\nSummary (%llu chunks in the AVI-shaped file)\n",
              static_cast<unsigned long long>(g.aviChunks));
  if (t.count("BM_Walk") && t.count("BM_RawScanFloor"))
    std::printf("  walk / raw header scan        %.2f   (target <= 3)\n",
                t["BM_Walk"] / t["BM_RawScanFloor"]);
  if (t.count("BM_OpenFileInWindow") && t.count("BM_Walk"))
    std::printf("  open in window / walk alone   %.2f   (target <= 2)\n",
                t["BM_OpenFileInWindow"] / t["BM_Walk"]);
  if (t.count("BM_WalkWholeFile") && t.count("BM_Walk"))
    std::printf("  whole-file walk / walk        %.2f   (target about 1)\n",
                t["BM_WalkWholeFile"] / t["BM_Walk"]);
  if (t.count("BM_OpenRf64/1") && t.count("BM_OpenRf64/0"))
    std::printf("  5 GiB RF64 / 5 MB RF64        %.2f   (target about 1)\n",
                t["BM_OpenRf64/1"] / t["BM_OpenRf64/0"]);
  std::printf(
      "  peak memory added per chunk   %.1f bytes (target <= 48); per nested LIST %.1f bytes\n",
      aviBytes, nestedBytes);
  // Removes every generated input. Nothing reads them after the benchmarks have run.
  std::filesystem::remove_all(g.dir);
  benchmark::Shutdown();
  return 0;
}
