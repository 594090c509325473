// The field list of a chunk of a million entries (an idx1 described by an extended
// description) against the dump of the same chunk: selecting it, scrolling to its end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/chunk_tree_model.h"
#include "app/field_list_model.h"
#include "app/frm_main.h"
#include "hexview/hex_view.h"
#include "measure.h"
#include "support/window_parts.h"

namespace {

constexpr uint32_t kEntries = 1000000;

void Le32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}

// RIFF AVI { LIST hdrl { avih }, idx1 of a million 16-byte entries } and its description.
struct Idx1Window {
  std::string dir;
  std::unique_ptr<TFrmMain> window;
  QModelIndex idx1;

  Idx1Window() {
    char pattern[] = "/tmp/tavrel-bench-idx1-XXXXXX";
    dir = std::string(mkdtemp(pattern)) + "/";
    // The fixture lives to the end of the process; its files go with it.
    static std::string made;
    made = dir;
    std::atexit([] { std::filesystem::remove_all(made); });
    std::string index;
    index.reserve(size_t(kEntries) * 16);
    for (uint32_t e = 0; e < kEntries; ++e) {
      index += "00dc";
      Le32(index, 0x10);
      Le32(index, 4 + 16 * e);
      Le32(index, 16);
    }
    std::string avih = "avih";
    Le32(avih, 56);
    avih += std::string(56, '\0');
    std::string hdrl = "LIST";
    Le32(hdrl, uint32_t(4 + avih.size()));
    hdrl += "hdrl" + avih;
    std::string chunk = "idx1";
    Le32(chunk, uint32_t(index.size()));
    chunk += index;
    std::string riff = "RIFF";
    Le32(riff, uint32_t(4 + hdrl.size() + chunk.size()));
    riff += "AVI " + hdrl + chunk;
    std::ofstream(dir + "index.avi", std::ios::binary) << riff;
    std::ofstream(dir + "avi .rld")
        << "AVI video\n#extended\nenum Flags\n0x10: Key frame\nend\n"
           "idx1\tIndex\nrepeat Entry\nfourcc: Chunk\nx32 Flags: Flags\nu32: Offset\nu32: Size\n"
           "end\n";
    window = std::make_unique<TFrmMain>();
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    window->OpenFile(QString::fromStdString(dir + "index.avi"));
    const QModelIndex root = window->model()->index(0, 0);
    idx1 = window->model()->index(1, 0, root);
    // What showing the list costs in memory, beyond the open file.
    const long before = bench::StatusKiB("VmRSS:");
    Select(false);
    listKiB = bench::StatusKiB("VmRSS:") - before;
  }
  long listKiB = 0;

  void Select(bool hex) {
    window_parts::Action(*window, "itmHex")->setChecked(hex);
    window->ShowNode(idx1);
    QApplication::processEvents();
  }
};

// Made once and never destroyed: a window must not outlive the QApplication that main()
// owns, and a function-static one would be destroyed at exit, after it.
Idx1Window& Fixture() {
  static Idx1Window* fixture = new Idx1Window;
  return *fixture;
}

// Selecting the idx1: its rows (four million) counted, the first page shown and painted.
void BM_FieldListSelectMillionEntries(benchmark::State& state) {
  Idx1Window& f = Fixture();
  for (auto _ : state) {
    f.Select(false);
    window_parts::ChkView(*f.window)->viewport()->repaint();
  }
  state.SetLabel(std::to_string(f.window->fieldList()->totalRows()) + " rows, " +
                 std::to_string(window_parts::ChkView(*f.window)->model()->rowCount()) +
                 " in the view, " + std::to_string(f.listKiB / 1024) +
                 " MiB added by the first selection");
}

// Peer: the same chunk selected as a dump.
void BM_DumpSelectMillionEntries(benchmark::State& state) {
  Idx1Window& f = Fixture();
  for (auto _ : state) {
    f.Select(true);
    window_parts::HexView(*f.window)->repaint();
  }
  window_parts::Action(*f.window, "itmHex")->setChecked(false);
}

// Scrolling the list to its last row and painting it: the rows come in growing pages,
// each drag to the end brings the next. The time is the whole way to the last entry.
void BM_FieldListScrollToLastRow(benchmark::State& state) {
  Idx1Window& f = Fixture();
  int drags = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.Select(false);
    state.ResumeTiming();
    QScrollBar* scroll = window_parts::ChkView(*f.window)->verticalScrollBar();
    drags = 0;
    while (true) {
      scroll->setValue(scroll->maximum());
      QApplication::processEvents();
      ++drags;
      if (window_parts::ChkView(*f.window)->model()->rowCount() ==
              f.window->fieldList()->totalRows() &&
          scroll->value() == scroll->maximum())
        break;
    }
    window_parts::ChkView(*f.window)->viewport()->repaint();
  }
  const QModelIndex last = window_parts::ChkView(*f.window)->indexAt(
      QPoint(5, window_parts::ChkView(*f.window)->viewport()->height() - 3));
  state.SetLabel(std::to_string(drags) + " drags, last row " +
                 last.data().toString().toStdString());
}

// Then one page of it at a place far down, painted: the cost of a scroll step.
void BM_FieldListPageFarDown(benchmark::State& state) {
  Idx1Window& f = Fixture();
  QScrollBar* scroll = window_parts::ChkView(*f.window)->verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    scroll->setValue(scroll->maximum() - (step++ % 64) * 997);
    window_parts::ChkView(*f.window)->viewport()->repaint();
  }
}

// Peer: the dump of the same chunk scrolled to its last line and painted.
void BM_DumpScrollToLastLine(benchmark::State& state) {
  Idx1Window& f = Fixture();
  f.Select(true);
  QScrollBar* bar = window_parts::Bar(*f.window);
  for (auto _ : state) {
    bar->setValue(0);
    bar->setValue(bar->maximum());
    window_parts::HexView(*f.window)->repaint();
  }
  window_parts::Action(*f.window, "itmHex")->setChecked(false);
}

BENCHMARK(BM_FieldListSelectMillionEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpSelectMillionEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldListScrollToLastRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldListPageFarDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpScrollToLastLine)->Unit(benchmark::kMillisecond);

}  // namespace
