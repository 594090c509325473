// tavrel-dump measured from outside, as a script runs it: whole processes with their
// output sent to /dev/null, beside the floor of a process that only scans the headers.
// Inputs are written on the fly into a temporary directory. Run: bench/run.sh
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "generate.h"

extern char** environ;

namespace {

struct Input {
  std::string path;
  uint64_t chunks;
};
std::map<std::string, Input> g_inputs;  // by name: "1M", "10M", "nested"

struct ProcessCost {
  double wallSeconds = 0, cpuSeconds = 0;
  long peakKiB = 0;
};

// Runs a program with its output sent to /dev/null and waits for it.
ProcessCost RunProcess(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return {};
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  ProcessCost cost;
  cost.wallSeconds = std::chrono::duration<double>(end - start).count();
  cost.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  cost.peakKiB = usage.ru_maxrss;
  return cost;
}

// Records the processes' wall time as the benchmark's time, their CPU time and peak
// memory as counters.
void Measure(benchmark::State& state, const std::vector<std::string>& args, uint64_t chunks) {
  double cpu = 0;
  long peak = 0;
  for (auto _ : state) {
    const ProcessCost cost = RunProcess(args);
    state.SetIterationTime(cost.wallSeconds);
    cpu += cost.cpuSeconds;
    peak = std::max(peak, cost.peakKiB);
  }
  state.counters["cpu_s"] = cpu / double(state.iterations());
  state.counters["peak_MiB"] = double(peak) / 1024.0;
  state.counters["chunks"] = double(chunks);
}

void BM_HeaderScanProcess(benchmark::State& state, const std::string& input) {
  const Input& in = g_inputs.at(input);
  Measure(state, {TAVREL_HEADER_SCAN_PATH, in.path}, in.chunks);
}

void BM_WalkOnlyProcess(benchmark::State& state, const std::string& input) {
  const Input& in = g_inputs.at(input);
  Measure(state, {TAVREL_WALK_ONLY_PATH, in.path}, in.chunks);
}

void BM_DumpTextProcess(benchmark::State& state, const std::string& input) {
  const Input& in = g_inputs.at(input);
  Measure(state, {TAVREL_DUMP_PATH, in.path}, in.chunks);
}

void BM_DumpJsonProcess(benchmark::State& state, const std::string& input) {
  const Input& in = g_inputs.at(input);
  Measure(state, {TAVREL_DUMP_PATH, "--json", in.path}, in.chunks);
}

// Another build of tavrel-dump, named by TAVREL_DUMP_BEFORE, measured in the same run so
// that a change is compared under the same load.
std::string g_before;

void BM_BeforeTextProcess(benchmark::State& state, const std::string& input) {
  const Input& in = g_inputs.at(input);
  Measure(state, {g_before, in.path}, in.chunks);
}

void BM_BeforeJsonProcess(benchmark::State& state, const std::string& input) {
  const Input& in = g_inputs.at(input);
  Measure(state, {g_before, "--json", in.path}, in.chunks);
}

class Recorder : public benchmark::ConsoleReporter {
 public:
  struct Figure {
    double wall = 0, cpu = 0, peakMiB = 0, chunks = 0;
  };
  std::map<std::string, Figure> figures;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      Figure& f = figures[run.run_name.function_name];
      f.wall = run.GetAdjustedRealTime();
      f.cpu = run.counters.at("cpu_s");
      f.peakMiB = run.counters.at("peak_MiB");
      f.chunks = run.counters.at("chunks");
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/tavrel-dump-bench-XXXXXX";
  const std::string dir = std::string(mkdtemp(pattern)) + "/";
  std::printf("Writing inputs into %s ...\n", dir.c_str());
  g_inputs["1M"] = {dir + "movie1m.avi", 1001004};
  g_inputs["10M"] = {dir + "movie10m.avi", 10010004};
  g_inputs["nested"] = {dir + "nested.riff", 1000001};
  // Written by a child process: a process started later takes its peak memory from this
  // one's at the time it was started, so this one stays small.
  const pid_t writer = fork();
  if (writer == 0) {
    const bool ok = bench::WriteAviLike(g_inputs["1M"].path, 1000000) == g_inputs["1M"].chunks &&
                    bench::WriteAviLike(g_inputs["10M"].path, 10000000) == g_inputs["10M"].chunks;
    bench::WriteNestedLists(g_inputs["nested"].path, 1000000);
    _exit(ok ? 0 : 1);
  }
  int writerStatus = 0;
  waitpid(writer, &writerStatus, 0);
  if (writerStatus != 0) return 1;

  if (const char* before = std::getenv("TAVREL_DUMP_BEFORE")) g_before = before;
  for (const char* input : {"1M", "10M", "nested"}) {
    const int repetitions = std::string(input) == "10M" ? 3 : 10;
    using Fn = void (*)(benchmark::State&, const std::string&);
    std::vector<std::pair<const char*, Fn>> kinds = {{"BM_HeaderScanProcess", BM_HeaderScanProcess},
                                                     {"BM_WalkOnlyProcess", BM_WalkOnlyProcess},
                                                     {"BM_DumpTextProcess", BM_DumpTextProcess},
                                                     {"BM_DumpJsonProcess", BM_DumpJsonProcess}};
    if (!g_before.empty()) {
      kinds.emplace_back("BM_BeforeTextProcess", BM_BeforeTextProcess);
      kinds.emplace_back("BM_BeforeJsonProcess", BM_BeforeJsonProcess);
    }
    for (const auto& [name, fn] : kinds) {
      benchmark::RegisterBenchmark((std::string(name) + "/" + input).c_str(), fn, input)
          ->UseManualTime()
          ->Iterations(repetitions)
          ->Unit(benchmark::kMillisecond);
    }
  }

  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);

  std::printf("\nWhole processes, output to /dev/null; ratios to the header-scan process\n");
  std::printf("%-8s %-6s %10s %10s %8s %8s %12s\n", "input", "mode", "wall ms", "cpu ms", "x wall",
              "x cpu", "bytes/chunk");
  for (const char* input : {"1M", "10M", "nested"}) {
    const auto floor = recorder.figures.find(std::string("BM_HeaderScanProcess/") + input);
    if (floor == recorder.figures.end()) continue;
    const std::pair<const char*, const char*> modes[] = {
        {"scan", "BM_HeaderScanProcess/"},  {"walk", "BM_WalkOnlyProcess/"},
        {"text", "BM_DumpTextProcess/"},    {"json", "BM_DumpJsonProcess/"},
        {"text<", "BM_BeforeTextProcess/"}, {"json<", "BM_BeforeJsonProcess/"}};
    for (const auto& [mode, name] : modes) {
      const auto it = recorder.figures.find(std::string(name) + input);
      if (it == recorder.figures.end()) continue;
      const auto& f = it->second;
      // Peak memory beyond the floor process's, per chunk.
      const double perChunk = (f.peakMiB - floor->second.peakMiB) * 1048576.0 / f.chunks;
      std::printf("%-8s %-6s %10.1f %10.1f %8.2f %8.2f %12.1f\n", input, mode, f.wall, f.cpu * 1000,
                  f.wall / floor->second.wall, f.cpu / floor->second.cpu, perChunk);
    }
  }
  std::filesystem::remove_all(dir);
  benchmark::Shutdown();
  return 0;
}
