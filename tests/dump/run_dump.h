// Runs tavrel-dump as a script runs it, in a working directory of the test's, and
// collects its standard output, standard error and exit status.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// Declared here so RunDump can copy the parent's environment into the child's and
// RunIntoClosedPipe can pass it on unchanged.
extern char** environ;

namespace dump_testing {

// kNone gives the child /dev/null as standard input, kFile writes inputBytes to a file and opens
// that, and kPipe writes them into a pipe after the child has started.
enum class Input { kNone, kFile, kPipe };

struct Result {
  int status = -1;  // exit status; 128 + signal when ended by a signal
  std::string out, err;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct RunOptions {
  std::string dir;  // working directory
  Input input = Input::kNone;
  std::string inputBytes;
  std::map<std::string, std::string> env;  // added to or replacing the environment
  // A program that runs tavrel-dump: its path and arguments, then the dump's path and
  // arguments follow ("sh", "-c", "...; exec \"$0\" \"$@\"").
  std::vector<std::string> wrapper;
};

inline Result RunDump(const std::vector<std::string>& args, const RunOptions& o) {
  // The three files are named after the working directory rather than placed in it, and O_TRUNC
  // clears what an earlier run with the same directory left.
  const std::string outPath = o.dir + ".out", errPath = o.dir + ".err", inPath = o.dir + ".in";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, o.dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  int pipeFds[2] = {-1, -1};
  if (o.input == Input::kFile) {
    std::ofstream(inPath, std::ios::binary) << o.inputBytes;
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  } else if (o.input == Input::kPipe) {
    // The child gets the read end as standard input and closes both original descriptors, so it
    // sees end of input once the parent closes its write end.
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }

  // The environment is kept in a map so entries of o.env replace inherited ones of the same name;
  // an entry without '=' is dropped.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [k, v] : o.env) env[k] = v;
  std::vector<std::string> envText;
  for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
  std::vector<char*> envp, argv;
  // posix_spawn takes non-const char pointers, so the strings are copied and must outlive the
  // call.
  std::vector<std::string> wrapperCopy = o.wrapper;
  for (auto& w : wrapperCopy) argv.push_back(w.data());
  // With a wrapper, argv[0] is the wrapper's program and the dump's path becomes one of its
  // arguments, so in the "sh -c" form $0 is the dump and "$@" its arguments.
  argv.push_back(const_cast<char*>(TAVREL_DUMP_PATH));
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argsCopy = args;
  for (auto& a : argsCopy) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  // argv[0] is run as a path: posix_spawn, unlike posix_spawnp, does not search PATH.
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  if (o.input == Input::kPipe) {
    close(pipeFds[0]);
    const std::string& bytes = o.inputBytes;
    // A failed or empty write ends the loop and the remaining bytes are never sent.
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(pipeFds[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    close(pipeFds[1]);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  Result r;
  // A child killed by SIGPIPE (signal 13) reports 141.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = ReadAll(outPath);
  r.err = ReadAll(errPath);
  return r;
}

// Runs tavrel-dump on dir/many.riff with its standard output a pipe nobody reads; with
// SIGPIPE ignored or at its default.
inline Result RunIntoClosedPipe(const std::string& dir, bool ignoreSigpipe) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  // With no read end open anywhere, every write the dump makes to standard output fails with EPIPE
  // or raises SIGPIPE.
  close(fds[0]);  // nobody reads
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  const std::string errPath = dir + ".err";
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t signals;
  sigemptyset(&signals);
  // POSIX_SPAWN_SETSIGDEF sets each signal in the set back to default in the child, so SIGPIPE
  // kills it; with the set empty the ignored disposition set below is kept and writes fail with
  // EPIPE instead.
  if (!ignoreSigpipe) sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &signals);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);  // the child inherits it unless set back to default
  char arg0[] = "tavrel-dump", arg1[] = "many.riff";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, TAVREL_DUMP_PATH, &actions, &attr, argv, environ), 0);
  // The parent's own disposition is restored once the child exists.
  sigaction(SIGPIPE, &old, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // Closing the parent's copy leaves the child as the only holder of the write end.
  close(fds[1]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  Result r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.err = ReadAll(errPath);
  return r;
}

}  // namespace dump_testing
