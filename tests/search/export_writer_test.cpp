// Saving bytes: the file written, the shown file refused by any name, nothing left behind.
#include "search/export_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Reads the whole file as bytes, or returns an empty string if it cannot be opened.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder: an export must leave none but its target.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  // Sorted because directory_iterator gives no order, so the result can be compared with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// Cancels once `after` bytes are written.
class CancelAfter final : public riff::ByteSource {
 public:
  CancelAfter(Bytes bytes, search::Control& control, uint64_t after)
      : inner_(std::move(bytes)), control_(control), after_(after) {}
  // Raises cancel as soon as a read starts at or past after_, yet still returns the bytes, so the
  // export itself must notice the flag. With after_ at 0, the first read already raises it.
  size_t ReadAt(uint64_t offset, void* dst, size_t count) override {
    if (offset >= after_) control_.cancel = true;
    return inner_.ReadAt(offset, dst, count);
  }

 private:
  riff::MemorySource inner_;
  search::Control& control_;
  uint64_t after_;
};

TEST(ExportBytes, WritesTheRangeInBlocks) {
  testing_support::TempDir dir;
  Bytes bytes(100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
  riff::MemorySource source(bytes);
  search::Control control;
  const std::string target = dir.dir() + "out.bin";
  // Fifty bytes from offset 10 in blocks of 7 take seven full blocks and one block of 1. done adds
  // up to 50, and no temporary name remains beside the target.
  EXPECT_EQ(search::ExportBytes(source, 10, 50, target, {}, control, 7),
            search::ExportOutcome::kWritten);
  EXPECT_EQ(Slurp(target), std::string(bytes.begin() + 10, bytes.begin() + 60));
  EXPECT_EQ(control.done.load(), 50u);
  EXPECT_EQ(Names(dir.dir()), std::vector<std::string>{"out.bin"});
  // Over an existing file: replaced whole, its mode kept.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(search::ExportBytes(source, 0, 3, target, {}, control, 7),
            search::ExportOutcome::kWritten);
  EXPECT_EQ(Slurp(target), std::string("\0\1\2", 3));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ExportBytes, FailuresAndCancelLeaveNoFileBehind) {
  testing_support::TempDir dir;
  const Bytes bytes(64, 'x');
  const std::string target = dir.dir() + "out.bin";
  // Reading 40 bytes from 32 in a 64-byte source runs out at 64, giving kShortRead. With blocks of
  // 8, the reads at 0, 8 and 16 pass and the read at 24 raises cancel.
  const struct {
    const char* name;
    uint64_t from, length;
    uint64_t cancelAt;  // ~0: never
    search::ExportOutcome outcome;
  } cases[] = {
      {"the range runs past the file", 32, 40, ~uint64_t(0), search::ExportOutcome::kShortRead},
      {"cancelled half way", 0, 64, 24, search::ExportOutcome::kCancelled},
      {"cancelled before the first block", 0, 64, 0, search::ExportOutcome::kCancelled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    search::Control control;
    CancelAfter source(bytes, control, c.cancelAt);
    EXPECT_EQ(search::ExportBytes(source, c.from, c.length, target, {}, control, 8), c.outcome);
    // Every outcome, short read or cancel, must leave the folder empty, with neither a partial
    // target nor a temporary file.
    EXPECT_TRUE(Names(dir.dir()).empty());
  }
  search::Control control;
  riff::MemorySource source(bytes);
  // The system's reason comes with a refusal.
  int reason = -1;
  EXPECT_EQ(search::ExportBytes(source, 0, 4, dir.dir() + "no/such/folder/out.bin", {}, control,
                                search::kExportBlock, &reason),
            search::ExportOutcome::kCannotCreate);
  // A missing parent folder reports ENOENT; a target that is the folder itself reports EISDIR.
  EXPECT_EQ(reason, ENOENT);
  EXPECT_EQ(
      search::ExportBytes(source, 0, 4, dir.dir(), {}, control, search::kExportBlock, &reason),
      search::ExportOutcome::kCannotCreate);  // a folder
  EXPECT_EQ(reason, EISDIR);
}

TEST(ExportBytes, TheShownFileIsRefusedByItsNameALinkOrAHardLink) {
  testing_support::TempDir dir;
  const std::string shownPath = dir.Write("shown.wav", std::string("RIFF....WAVE"));
  fs::create_symlink(shownPath, dir.dir() + "link.wav");
  fs::create_hard_link(shownPath, dir.dir() + "hard.wav");
  // The identity is taken from the file, so every path that reaches it is refused, whether by a
  // link, a hard link or a ./ prefix, not just its exact spelling.
  const search::FileIdentity shown = search::IdentityOfPath(shownPath);
  ASSERT_TRUE(shown.known);
  riff::MemorySource source(Bytes(12, 'z'));
  for (const char* name : {"shown.wav", "link.wav", "hard.wav", "./shown.wav"}) {
    SCOPED_TRACE(name);
    search::Control control;
    EXPECT_EQ(search::ExportBytes(source, 0, 12, dir.dir() + name, shown, control),
              search::ExportOutcome::kShownFile);
  }
  // The shown file keeps its bytes and the folder gains no new names.
  EXPECT_EQ(Slurp(shownPath), "RIFF....WAVE");
  EXPECT_EQ(Names(dir.dir()), (std::vector<std::string>{"hard.wav", "link.wav", "shown.wav"}));
}

TEST(ExportBytes, SavingThroughALinkWritesTheFileItNames) {
  testing_support::TempDir dir;
  const std::string real = dir.Write("real.bin", std::string("old"));
  fs::create_symlink(real, dir.dir() + "link.bin");
  riff::MemorySource source(Bytes{'n', 'e', 'w', '!'});
  search::Control control;
  EXPECT_EQ(search::ExportBytes(source, 0, 4, dir.dir() + "link.bin", {}, control),
            search::ExportOutcome::kWritten);
  // Rather than replacing the link with a regular file, the export writes through it.
  EXPECT_TRUE(fs::is_symlink(dir.dir() + "link.bin"));
  EXPECT_EQ(Slurp(real), "new!");
}

}  // namespace
