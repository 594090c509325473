// What descriptions made to be costly do to the core: huge description files, layouts
// whose switches name fields of a large earlier chunk, and a switch on an earlier chunk
// over a list of a million chunks. Run: build-release/bench/tavrel_hostile_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "descriptions/list_def_loader.h"
#include "descriptions/rld_parser.h"
#include "dump/dump_writer.h"
#include "inspector/node_report.h"
#include "measure.h"
#include "riff/walk.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutLe32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutChunk(Bytes& out, const char* id, const Bytes& data) {
  out.insert(out.end(), id, id + 4);
  PutLe32(out, uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1) out.push_back(0);
}
Bytes Riff(const Bytes& body) {
  Bytes out = {'R', 'I', 'F', 'F'};
  PutLe32(out, uint32_t(body.size() + 4));
  out.insert(out.end(), {'T', 'E', 'S', 'T'});
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

descriptions::DescriptionTables Described(const std::string& text) {
  descriptions::DescriptionTables t;
  t.defText.assign(text.begin(), text.end());
  t.defText.resize(2 * text.size() + 1, 0);
  t.listDefs[t.numListDefs++] = {0, 0};
  descriptions::ParseDescriptionBlock(t, 0, uint32_t(text.size()));
  return t;
}

// A chunk of `fields` one-byte fields, then a chunk whose layout switches `lines` times
// on the last of them; the second is shown as the window shows a selection.
void BM_SwitchesOnALargeChunk(benchmark::State& state) {
  const auto lines = int(state.range(0)), fields = int(state.range(1));
  std::string text = "n\n#extended\nbig \tBig\n";
  for (int i = 0; i < fields; ++i) text += "u8: f" + std::to_string(i) + "\n";
  text += "sel \tSelected\n";
  for (int i = 0; i < lines; ++i)
    text += "switch big : f" + std::to_string(fields - 1) + "\ncase 7\nu8: seven\nend\n";
  const auto tables = Described(text);
  Bytes body;
  PutChunk(body, "big ", Bytes(size_t(fields), 7));
  PutChunk(body, "sel ", Bytes(size_t(lines), 1));
  riff::MemorySource source(Riff(body));
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(source.bytes().size()), tree);
  for (auto _ : state) {
    const auto report = inspector::ReportNode(source, tree, 2, tables, false, ".");
    benchmark::DoNotOptimize(report.fields.size());
  }
}
BENCHMARK(BM_SwitchesOnALargeChunk)
    ->Args({2000, 100000})
    ->Args({200, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A million chunks whose layout switches on an earlier chunk that none of them has,
// written as tavrel-dump writes them.
void BM_DumpOneSwitchOverAMillionChunks(benchmark::State& state) {
  const auto tables =
      Described("n\n#extended\nsel \tSelected\nswitch none: f\ncase 1\nu8: one\nend\n");
  Bytes body;
  for (int i = 0; i < 1000000; ++i) PutChunk(body, "sel ", {});
  riff::MemorySource source(Riff(body));
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, int64_t(source.bytes().size()), tree);
  for (auto _ : state) {
    size_t written = 0;
    dump::OutBuffer out([&](std::string_view part) {
      written += part.size();
      return true;
    });
    dump::WriteNodes(out, source, tree, tables, dump::DumpOptions{});
    out.Flush();
    benchmark::DoNotOptimize(written);
  }
}
BENCHMARK(BM_DumpOneSwitchOverAMillionChunks)->Unit(benchmark::kMillisecond)->Iterations(1);

// A description file of `mib` MiB of one-byte fields beside the shown file, loaded as the
// walk loads it; the counter is what the tables hold afterwards.
void BM_LoadHugeDescription(benchmark::State& state) {
  const auto mib = size_t(state.range(0));
  const std::string dir = std::filesystem::temp_directory_path().string() + "/tavrel-bench-" +
                          std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(dir);
  {
    std::string text = "Huge\n#extended\ndata\tData\n";
    while (text.size() + 6 <= (mib << 20)) text += "u8: a\n";
    std::ofstream(dir + "wave.rld", std::ios::binary) << text;
  }
  uint64_t cost = 0;
  for (auto _ : state) {
    descriptions::DescriptionTables tables;
    descriptions::OnListType(tables, 0x65766177 /* wave */, {dir, ""});
    cost = tables.Cost();
  }
  state.counters["table MiB"] = double(cost) / (1 << 20);
  state.counters["peak RSS MiB"] = double(bench::StatusKiB("VmHWM:")) / 1024;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadHugeDescription)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
