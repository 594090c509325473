// tavrel-dump beside descriptions made huge, run under an address-space limit far below
// what reading them whole would take: it says so and dumps the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run_dump.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Runs tavrel-dump in `dir` with at most `limitKiB` of address space.
dump_testing::Result RunLimited(const std::string& dir, const std::vector<std::string>& args,
                                long limitKiB) {
  const std::string script = "ulimit -v " + std::to_string(limitKiB) + " && exec \"$0\" \"$@\"";
  std::vector<std::string> all = {"/bin/sh", "-c", script, TAVREL_DUMP_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  const std::string out = dir + ".out", err = dir + ".err";
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  dump_testing::Result r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = dump_testing::ReadAll(out);
  r.err = dump_testing::ReadAll(err);
  return r;
}

std::string ManyFields(size_t bytes) {
  std::string text = "Huge\n#extended\ndata\tData\n";
  text.reserve(bytes);
  while (text.size() + 6 <= bytes) text += "u8: a\n";
  return text;
}

const Bytes kWave = List("RIFF", "WAVE",
                         {List("LIST", "INFO", {Chunk("INAM", Raw("x"))}),
                          List("LIST", "adtl", {Chunk("labl", Le32(1))}), List("LIST", "hdrl", {}),
                          Chunk("data", Bytes(16, 1))});

struct Huge {
  const char* name;
  size_t bytes;                  // of wave.rld, many one-byte fields
  bool linked;                   // info, adtl and hdrl are links to it
  std::vector<std::string> err;  // what standard error says
};

TEST(DescriptionLimits, HugeDescriptionsUnderAnAddressSpaceLimit) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  const Huge cases[] = {
      {"64 MiB",
       size_t(64) << 20,
       false,
       {"tavrel-dump: song.wav: description too large: DIRwave.rld (6710886",
        "bytes) was not read: a description file may have at most 33554431 bytes"}},
      {"16 MiB under four list types",
       size_t(16) << 20,
       true,
       {"tavrel-dump: song.wav: description too large: DIRwave.rld was read up to byte ",
        "description too large: DIRinfo.rld (1677721",
        "description too large: DIRhdrl.rld (1677721",
        "bytes) was not read: the descriptions of one file may take 64 MiB in all"}},
  };
  for (const Huge& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("song.wav", kWave);
    dir.Write("wave.rld", ManyFields(c.bytes));
    if (c.linked) {
      for (const char* type : {"info", "adtl", "hdrl"})
        ASSERT_EQ(::symlink("wave.rld", (dir.dir() + type + ".rld").c_str()), 0);
    }
    // Whole, these would take gigabytes; the limit leaves room for a few hundred MiB.
    const dump_testing::Result r = RunLimited(dir.dir(), {"song.wav"}, 1L << 20);
    EXPECT_EQ(r.status, 0) << r.err;
    // The file is named as the folder of the shown file was given: here, none.
    for (std::string line : c.err) {
      if (const size_t at = line.find("DIR"); at != std::string::npos) line.replace(at, 3, "");
      EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    }
    EXPECT_NE(r.out.find("data  File Offset: "), std::string::npos) << r.out.substr(0, 400);
  }
}

}  // namespace
