// tavrel-dump measured from outside, as a script runs it: whole processes with their
// output sent to /dev/null or through a pipe to a reader, beside the floor of a process
// that only scans the headers; and the window opening a file in a fresh process.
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
#include <tuple>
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

pid_t Spawn(const std::vector<std::string>& args, int in, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
  if (out >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

double CpuSeconds(const struct rusage& usage) {
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs a program with its output sent to /dev/null and waits for it.
ProcessCost RunProcess(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = Spawn(args, -1, -1);
  if (pid < 0) return {};
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  ProcessCost cost;
  cost.wallSeconds = std::chrono::duration<double>(end - start).count();
  cost.cpuSeconds = CpuSeconds(usage);
  cost.peakKiB = usage.ru_maxrss;
  return cost;
}

// Runs a program with its output piped into `cat` writing to /dev/null, as a script's
// next command would read it; the cost is both processes'.
ProcessCost RunPiped(const std::vector<std::string>& args) {
  int ends[2];
  // Neither process may hold the other end, or the reader never sees the end.
  if (pipe2(ends, O_CLOEXEC) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t reader = Spawn({"/bin/cat"}, ends[0], -1);
  const pid_t writer = Spawn(args, -1, ends[1]);
  close(ends[0]);
  close(ends[1]);
  ProcessCost cost;
  for (const pid_t pid : {writer, reader}) {
    if (pid < 0) continue;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    cost.cpuSeconds += CpuSeconds(usage);
    if (pid == writer) cost.peakKiB = usage.ru_maxrss;
  }
  cost.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return cost;
}

// Records the processes' wall time as the benchmark's time, their CPU time and peak
// memory as counters.
void Measure(benchmark::State& state, const std::vector<std::string>& args, uint64_t chunks,
             bool piped = false) {
  double cpu = 0;
  long peak = 0;
  for (auto _ : state) {
    const ProcessCost cost = piped ? RunPiped(args) : RunProcess(args);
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

// Through a pipe: the dump, and its floor, the same bytes copied by `cat` from a file
// in the page cache through the same pipe (added to the header scan in the summary).
std::string g_dir;
std::string SavedOutput(const std::string& input, bool json) {
  return g_dir + input + (json ? ".json" : ".txt");
}

void BM_DumpTextPipe(benchmark::State& state, const std::string& input) {
  const Input& in = g_inputs.at(input);
  Measure(state, {TAVREL_DUMP_PATH, in.path}, in.chunks, true);
}

void BM_DumpJsonPipe(benchmark::State& state, const std::string& input) {
  const Input& in = g_inputs.at(input);
  Measure(state, {TAVREL_DUMP_PATH, "--json", in.path}, in.chunks, true);
}

void BM_CatTextPipe(benchmark::State& state, const std::string& input) {
  Measure(state, {"/bin/cat", SavedOutput(input, false)}, g_inputs.at(input).chunks, true);
}

void BM_CatJsonPipe(benchmark::State& state, const std::string& input) {
  Measure(state, {"/bin/cat", SavedOutput(input, true)}, g_inputs.at(input).chunks, true);
}

// The window, from its start to the tree painted, then ended.
void BM_OpenWindowProcess(benchmark::State& state, const std::string& input) {
  const Input& in = g_inputs.at(input);
  Measure(state, {TAVREL_OPEN_WINDOW_PATH, in.path}, in.chunks);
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

// Writes the dump of `input` into the file SavedOutput names, for cat to copy.
bool SaveOutput(const std::string& input, bool json) {
  const int fd = open(SavedOutput(input, json).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  std::vector<std::string> args = {TAVREL_DUMP_PATH, g_inputs.at(input).path};
  if (json) args.insert(args.begin() + 1, "--json");
  const pid_t pid = Spawn(args, -1, fd);
  close(fd);
  int status = 0;
  return pid >= 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

using Fn = void (*)(benchmark::State&, const std::string&);

void Register(const char* name, Fn fn, const std::string& input, int repetitions) {
  benchmark::RegisterBenchmark((std::string(name) + "/" + input).c_str(), fn, input)
      ->UseManualTime()
      ->Iterations(repetitions)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  // First: --help ends the process here, before any input is written.
  benchmark::Initialize(&argc, argv);
  char pattern[] = "/tmp/tavrel-dump-bench-XXXXXX";
  const std::string dir = std::string(mkdtemp(pattern)) + "/";
  g_dir = dir;
  // The window keeps its settings here, not in the user's.
  setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
  std::printf("Writing inputs into %s ...\n", dir.c_str());
  const char* const kInputs[] = {"1M", "10M", "nested", "zeros"};
  g_inputs["1M"] = {dir + "movie1m.avi", 1001004};
  g_inputs["10M"] = {dir + "movie10m.avi", 10010004};
  g_inputs["nested"] = {dir + "nested.riff", 1000001};
  g_inputs["zeros"] = {dir + "zeros.riff", 1 + (uint64_t(1) << 27)};
  // Written by a child process: a process started later takes its peak memory from this
  // one's at the time it was started, so this one stays small.
  const pid_t writer = fork();
  if (writer == 0) {
    const bool ok =
        bench::WriteAviLike(g_inputs["1M"].path, 1000000) == g_inputs["1M"].chunks &&
        bench::WriteAviLike(g_inputs["10M"].path, 10000000) == g_inputs["10M"].chunks &&
        bench::WriteZeros(g_inputs["zeros"].path, uint64_t(1) << 30) == g_inputs["zeros"].chunks;
    bench::WriteNestedLists(g_inputs["nested"].path, 1000000);
    _exit(ok ? 0 : 1);
  }
  int writerStatus = 0;
  waitpid(writer, &writerStatus, 0);
  if (writerStatus != 0) return 1;
  for (const char* input : {"1M", "10M"})
    for (const bool json : {false, true})
      if (!SaveOutput(input, json)) return 1;

  if (const char* before = std::getenv("TAVREL_DUMP_BEFORE")) g_before = before;
  for (const char* input : kInputs) {
    const std::string name = input;
    const int repetitions = name == "1M" || name == "nested" ? 10 : 3;
    std::vector<std::pair<const char*, Fn>> kinds = {{"BM_HeaderScanProcess", BM_HeaderScanProcess},
                                                     {"BM_WalkOnlyProcess", BM_WalkOnlyProcess},
                                                     {"BM_DumpTextProcess", BM_DumpTextProcess},
                                                     {"BM_DumpJsonProcess", BM_DumpJsonProcess}};
    if (!g_before.empty()) {
      kinds.emplace_back("BM_BeforeTextProcess", BM_BeforeTextProcess);
      kinds.emplace_back("BM_BeforeJsonProcess", BM_BeforeJsonProcess);
    }
    if (name == "1M" || name == "10M") {
      kinds.emplace_back("BM_DumpTextPipe", BM_DumpTextPipe);
      kinds.emplace_back("BM_CatTextPipe", BM_CatTextPipe);
      kinds.emplace_back("BM_DumpJsonPipe", BM_DumpJsonPipe);
      kinds.emplace_back("BM_CatJsonPipe", BM_CatJsonPipe);
    }
    if (name == "10M" || name == "zeros")
      kinds.emplace_back("BM_OpenWindowProcess", BM_OpenWindowProcess);
    for (const auto& [kind, fn] : kinds) Register(kind, fn, name, repetitions);
  }

  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const auto figure = [&](const char* kind, const std::string& input) -> const Recorder::Figure* {
    const auto it = recorder.figures.find(std::string(kind) + "/" + input);
    return it == recorder.figures.end() ? nullptr : &it->second;
  };

  std::printf("\nWhole processes, output to /dev/null; ratios to the header-scan process\n");
  std::printf("%-8s %-7s %10s %10s %8s %8s %12s\n", "input", "mode", "wall ms", "cpu ms", "x wall",
              "x cpu", "bytes/chunk");
  for (const char* input : kInputs) {
    const Recorder::Figure* floor = figure("BM_HeaderScanProcess", input);
    if (!floor) continue;
    const std::pair<const char*, const char*> modes[] = {
        {"scan", "BM_HeaderScanProcess"},  {"walk", "BM_WalkOnlyProcess"},
        {"text", "BM_DumpTextProcess"},    {"json", "BM_DumpJsonProcess"},
        {"text<", "BM_BeforeTextProcess"}, {"json<", "BM_BeforeJsonProcess"},
        {"window", "BM_OpenWindowProcess"}};
    for (const auto& [mode, kind] : modes) {
      const Recorder::Figure* f = figure(kind, input);
      if (!f) continue;
      // Peak memory beyond the floor process's, per chunk.
      const double perChunk = (f->peakMiB - floor->peakMiB) * 1048576.0 / f->chunks;
      std::printf("%-8s %-7s %10.1f %10.1f %8.2f %8.2f %12.1f\n", input, mode, f->wall,
                  f->cpu * 1000, f->wall / floor->wall, f->cpu / floor->cpu, perChunk);
    }
  }
  std::printf("\nThrough a pipe into cat; ratios to the header scan plus cat of the same bytes\n");
  std::printf("%-8s %-7s %10s %10s %10s %8s\n", "input", "mode", "cpu ms", "floor ms", "cat ms",
              "x cpu");
  for (const char* input : kInputs) {
    const Recorder::Figure* floor = figure("BM_HeaderScanProcess", input);
    for (const auto& [mode, dump, cat] :
         {std::tuple{"text|", "BM_DumpTextPipe", "BM_CatTextPipe"},
          std::tuple{"json|", "BM_DumpJsonPipe", "BM_CatJsonPipe"}}) {
      const Recorder::Figure* d = figure(dump, input);
      const Recorder::Figure* c = figure(cat, input);
      if (!floor || !d || !c) continue;
      std::printf("%-8s %-7s %10.1f %10.1f %10.1f %8.2f\n", input, mode, d->cpu * 1000,
                  floor->cpu * 1000, c->cpu * 1000, d->cpu / (floor->cpu + c->cpu));
    }
  }
  std::filesystem::remove_all(dir);
  benchmark::Shutdown();
  return 0;
}
