// "*" (expand all below) in the real window on large files: one press, its layout and the
// memory it adds, beside the unbounded expansion the tree view offers by itself.
// Inputs are written on the fly into a temporary directory (about 330 MB). Run:
// cmake --build build-release --target tavrel_expand_bench &&
// build-release/bench/tavrel_expand_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTreeView>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "app/tree_expand.h"
#include "generate.h"
#include "measure.h"
#include "support/window_parts.h"

namespace {

struct Inputs {
  std::string dir, flatAvi, recAvi, list, longList;
};
Inputs g;
TFrmMain* g_window = nullptr;

void Le32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Id(std::vector<uint8_t>& out, const char* id) {
  out.insert(out.end(), id, id + 4);
}

// RIFF AVI { LIST hdrl { avih }, LIST movi { `frames` x 00dc of 8 bytes }, idx1 }: the
// frames straight in movi, as most AVI files have them.
void WriteFlatAvi(const std::string& path, uint32_t frames) {
  std::vector<uint8_t> out;
  out.reserve(size_t(frames) * 16 + 200);
  const uint32_t hdrl = 4 + 8 + 56, movi = 4 + frames * 16;
  Id(out, "RIFF"), Le32(out, 4 + (8 + hdrl) + (8 + movi) + 8), Id(out, "AVI ");
  Id(out, "LIST"), Le32(out, hdrl), Id(out, "hdrl"), Id(out, "avih"), Le32(out, 56);
  out.resize(out.size() + 56);
  Id(out, "LIST"), Le32(out, movi), Id(out, "movi");
  for (uint32_t f = 0; f < frames; ++f) {
    Id(out, "00dc"), Le32(out, 8);
    out.resize(out.size() + 8);
  }
  Id(out, "idx1"), Le32(out, 0);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

// RIFF WAVE { LIST many { `chunks` x JUNK of 0 bytes } }.
void WriteLongList(const std::string& path, uint32_t chunks) {
  std::vector<uint8_t> out;
  Id(out, "RIFF"), Le32(out, 4 + 12 + chunks * 8), Id(out, "WAVE");
  Id(out, "LIST"), Le32(out, 4 + chunks * 8), Id(out, "many");
  for (uint32_t c = 0; c < chunks; ++c) Id(out, "JUNK"), Le32(out, 0);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

const std::string& Input(int which) {
  return which == 0 ? g.flatAvi : which == 1 ? g.recAvi : g.list;
}
const char* Label(int which) {
  return which == 0   ? "10,000,000 frames in movi"
         : which == 1 ? "10,000,000 frames in 10,000 rec lists"
                      : "1,000,000 chunks in one list";
}

// Opens the input afresh, makes `node` (the root or its list) current, and lays it out.
QModelIndex Prepare(int which) {
  g_window->OpenFile(QString::fromStdString(Input(which)));
  QModelIndex node = g_window->model()->index(0, 0);
  if (which == 2) node = g_window->model()->index(0, 0, node);  // the long list itself
  window_parts::Tree(*g_window)->setCurrentIndex(node);
  QApplication::processEvents();
  return node;
}

// One press of "*" and the layout it leaves pending.
void BM_ExpandAllPress(benchmark::State& state) {
  const int which = int(state.range(0));
  double rows = 0, addedMiB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QModelIndex node = Prepare(which);
    const long before = bench::StatusKiB("VmRSS:");
    state.ResumeTiming();
    const ExpandAllOutcome out = ExpandBelow(*window_parts::Tree(*g_window), *g_window->model(),
                                             node, g_window->expandDepthLimit());
    window_parts::Tree(*g_window)->indexBelow(node);  // runs the pending layout
    state.PauseTiming();
    rows = double(out.rowsAdded);
    addedMiB = double(bench::StatusKiB("VmRSS:") - before) / 1024.0;
    state.ResumeTiming();
  }
  state.counters["rows_added"] = rows;
  state.counters["MiB_added"] = addedMiB;
  state.SetLabel(Label(which));
}

// The tree view's own unbounded expansion, 64 levels deep: what "*" did before.
void BM_UnboundedExpandRecursively(benchmark::State& state) {
  const int which = int(state.range(0));
  double addedMiB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QModelIndex node = Prepare(which);
    const long before = bench::StatusKiB("VmRSS:");
    state.ResumeTiming();
    window_parts::Tree(*g_window)->expandRecursively(node, 64);
    window_parts::Tree(*g_window)->indexBelow(node);
    state.PauseTiming();
    addedMiB = double(bench::StatusKiB("VmRSS:") - before) / 1024.0;
    state.ResumeTiming();
  }
  state.counters["MiB_added"] = addedMiB;
  state.SetLabel(Label(which));
}

// The Right key on a list of 10,000,000 children, then End: with every child handed to the
// view (range 0, as before the window of rows) and with the window (range 1). The memory is
// what the view adds beyond the node store, per child of the list.
void BM_RightOnLongList(benchmark::State& state) {
  const bool windowed = state.range(0) != 0;
  g_window->model()->setMaxListRows(windowed ? ChunkTreeModel::kMaxListRows : UINT32_MAX);
  double rows = 0, addedMiB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g_window->OpenFile(QString::fromStdString(g.longList));
    QTreeView* tree = window_parts::Tree(*g_window);
    const QModelIndex root = g_window->model()->index(0, 0);
    tree->expand(root);
    const QModelIndex list = g_window->model()->index(0, 0, root);
    tree->setCurrentIndex(list);
    QApplication::processEvents();
    const long before = bench::StatusKiB("VmRSS:");
    state.ResumeTiming();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(tree, &right);
    tree->indexBelow(list);  // runs the pending layout
    state.PauseTiming();
    rows = g_window->model()->rowCount(list);
    addedMiB = double(bench::StatusKiB("VmRSS:") - before) / 1024.0;
    state.ResumeTiming();
  }
  state.counters["rows_shown"] = rows;
  state.counters["MiB_added"] = addedMiB;
  state.counters["bytes_per_child"] = addedMiB * 1024 * 1024 / 1e7;
  state.SetLabel(windowed ? "window of rows" : "every row");
  g_window->model()->setMaxListRows(ChunkTreeModel::kMaxListRows);
}

// End on that list, expanded: the window moves to the last children.
void BM_EndOnLongList(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    g_window->OpenFile(QString::fromStdString(g.longList));
    QTreeView* tree = window_parts::Tree(*g_window);
    const QModelIndex root = g_window->model()->index(0, 0);
    tree->expand(root);
    tree->expand(g_window->model()->index(0, 0, root));
    tree->setCurrentIndex(root);
    tree->indexBelow(root);
    state.ResumeTiming();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(tree, &end);
    tree->indexBelow(root);
  }
}

BENCHMARK(BM_RightOnLongList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EndOnLongList)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_ExpandAllPress)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnboundedExpandRecursively)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // First: --help ends the process here, before any input is written.
  benchmark::Initialize(&argc, argv);
  char pattern[] = "/tmp/tavrel-expand-bench-XXXXXX";
  g.dir = std::string(mkdtemp(pattern)) + "/";
  g.flatAvi = g.dir + "flat.avi";
  g.recAvi = g.dir + "rec.avi";
  g.list = g.dir + "list.wav";
  g.longList = g.dir + "long-list.wav";
  std::printf("Writing inputs into %s ...\n", g.dir.c_str());
  WriteFlatAvi(g.flatAvi, 10000000);
  bench::WriteAviLike(g.recAvi, 10000000);
  WriteLongList(g.list, 1000000);
  WriteLongList(g.longList, 10000000);
  const int result = [&] {
    QApplication app(argc, argv);
    TFrmMain window;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    g_window = &window;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }();
  std::filesystem::remove_all(g.dir);
  return result;
}
