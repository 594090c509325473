// The cost of extended descriptions with many lines and large enumerations: reading one
// (paid at every open) should grow with its size alone, and naming a value by its
// enumeration should cost the same for ten entries or two hundred thousand.
// Run: build/bench/tavrel_description_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "descriptions/rld_parser.h"
#include "inspector/field_rows.h"
#include "riff/byte_source.h"

namespace {

descriptions::DescriptionTables Parse(const std::string& text) {
  descriptions::DescriptionTables t;
  t.defText.assign(text.begin(), text.end());
  t.defText.push_back(0);
  t.defText.resize(t.defText.size() + text.size());
  t.listDefs[t.numListDefs++] = {0x20202020u, 0};
  descriptions::ParseDescriptionBlock(t, 0, uint32_t(text.size()));
  return t;
}

// One enumeration of `entries` values and a chunk whose repeated field uses it.
std::string EnumDescription(int64_t entries) {
  std::string text = "Bench\n#extended\nenum Big\n";
  for (int64_t i = 0; i < entries; ++i)
    text += std::to_string(i * 2) + ": name " + std::to_string(i) + "\n";
  text += "end\ntest\tTest\nrepeat Entry\n\tu32 Big: Value\nend\n";
  return text;
}

// `enums` enumerations, each used by one field.
std::string ManyEnums(int64_t enums) {
  std::string text = "Bench\n#extended\n";
  for (int64_t i = 0; i < enums; ++i) text += "enum E" + std::to_string(i) + "\n1: one\nend\n";
  text += "test\tTest\n";
  for (int64_t i = 0; i < enums; ++i) text += "u8 E" + std::to_string(i) + ": F\n";
  return text;
}

// A chunk of `lines` field lines.
std::string ManyLines(int64_t lines) {
  std::string text = "Bench\n#extended\ntest\tTest\n";
  for (int64_t i = 0; i < lines; ++i) text += "u16: Field\n";
  return text;
}

void BM_ParseEnum(benchmark::State& state) {
  const std::string text = EnumDescription(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Parse(text).numChunkDefs);
  state.counters["ns_per_line"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_ParseManyEnums(benchmark::State& state) {
  const std::string text = ManyEnums(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Parse(text).numChunkDefs);
  state.counters["ns_per_enum"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_ParseManyLines(benchmark::State& state) {
  const std::string text = ManyLines(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Parse(text).numChunkDefs);
  state.counters["ns_per_line"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// All rows of a chunk of 48,000 entries named by an enumeration of range(0) values.
void BM_EnumRows(benchmark::State& state) {
  const auto tables = Parse(EnumDescription(state.range(0)));
  constexpr uint32_t kEntries = 48000;
  std::vector<uint8_t> chunk(8 + 4 * kEntries);
  const uint32_t size = 4 * kEntries;
  chunk[0] = 't', chunk[1] = 'e', chunk[2] = 's', chunk[3] = 't';
  for (int i = 0; i < 4; ++i) chunk[4 + i] = uint8_t(size >> (8 * i));
  for (uint32_t e = 0; e < kEntries; ++e) {
    const uint32_t v = (e * 7919u) % uint32_t(2 * state.range(0));
    for (int i = 0; i < 4; ++i) chunk[8 + 4 * e + i] = uint8_t(v >> (8 * i));
  }
  riff::MemorySource source(chunk);
  for (auto _ : state) {
    auto rows = inspector::MakeFieldRows(source, 8, tables, tables.chunkDefs[0], size, ".");
    for (uint64_t i = 0; i < rows->size(); ++i) benchmark::DoNotOptimize(rows->Row(i));
  }
  state.counters["ns_per_row"] =
      benchmark::Counter(double(kEntries), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ParseEnum)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseManyEnums)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseManyLines)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumRows)->Arg(10)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
