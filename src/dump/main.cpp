// tavrel-dump: prints the chunk trees of RIFF files with what the viewer shows per node.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "descriptions/data_dirs.h"
#include "descriptions/description_limits.h"
#include "descriptions/rld_check.h"
#include "dump/command_line.h"
#include "dump/dump_run.h"
#include "dump/escape.h"
#include "inspector/open_riff.h"
#include "riff/write_all.h"
#include "version.h"

namespace {

// The program's data folder, where descriptions are shipped: share/tavrel/descriptions when
// installed, the program's own folder in the build tree.
std::string ProgramDir() {
  return descriptions::DataDirOf(descriptions::RunningProgramDir());
}

// Output into a pipe goes in 1 MiB writes: a pipe of the usual 64 KiB would wake the
// reader and stop the dump sixteen times for each. The pipe is grown to a write's size
// where the system allows it; where not, nothing changes.
void WidenOutputPipe() {
  struct stat out {};
  if (fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode))
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
}

// Writes all of `text` to a descriptor; the error number of a failure, 0 on success.
int WriteAll(int fd, std::string_view text) {
  return riff::WriteAll(fd, text.data(), text.size());
}

void ErrorLine(std::string_view line) {
  WriteAll(STDERR_FILENO, std::string(line) + "\n");
}

// Writes the whole of `text` to standard output; a failure is said, and its status is
// one that no input can cause.
int WriteOut(std::string_view text, int status) {
  const int error = WriteAll(STDOUT_FILENO, text);
  if (error == 0) return status;
  if (error == EPIPE) return dump::kExitRefused;  // a reader that stopped reading: quietly
  ErrorLine(std::string(dump::kProgramName) + ": write error: " + std::strerror(error));
  return dump::kExitWriteError;
}

// The user's decimal separator, as the window takes it from the locale.
std::string LocaleDecimalSeparator() {
  std::setlocale(LC_NUMERIC, "");
  std::string separator = std::localeconv()->decimal_point;
  std::setlocale(LC_NUMERIC, "C");
  return separator.empty() ? "." : separator;
}

// --check-description FILE: 0 when every line that looks meant is read, 1 when not,
// 2 when the file cannot be read.
int CheckDescriptionFile(const std::string& path) {
  // A folder opens as a stream but fails at the first read; so does a file that cannot
  // be read through. Both are reported, never thrown.
  std::string text;
  bool read = false;
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) {
    try {
      std::ifstream file(path, std::ios::binary);
      if (file.is_open()) {
        // Never more than the program would read: a device or a pipe may never end.
        char buffer[65536];
        while (text.size() <= descriptions::kMaxDescriptionSize &&
               (file.read(buffer, sizeof buffer) || file.gcount() > 0))
          text.append(buffer, static_cast<size_t>(file.gcount()));
        read = !file.bad();
      }
    } catch (const std::exception&) {
      read = false;
    }
  }
  if (!read) {
    ErrorLine(std::string(dump::kProgramName) + ": " + dump::TerminalName(path) +
              ": cannot read the file");
    return dump::kExitRefused;
  }
  if (text.size() > descriptions::kMaxDescriptionSize) {
    // The window would not read it either; the size is known only for a regular file.
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(path, sizeError);
    const std::string line =
        sizeError ? descriptions::NotReadText(dump::TerminalName(path),
                                              descriptions::kMaxDescriptionSize, true)
                  : descriptions::NotReadText(dump::TerminalName(path), size);
    return WriteOut(line + "\n", dump::kExitDamaged);
  }
  // Everything shown of the file is escaped: a description is no more trusted than a file.
  std::ostringstream report;
  const bool clean = descriptions::CheckDescription(text, report);
  std::string shown;
  std::istringstream lines(report.str());
  for (std::string line; std::getline(lines, line);) shown += dump::TerminalBytes(line) + "\n";
  return WriteOut(shown, clean ? dump::kExitOk : dump::kExitDamaged);
}

}  // namespace

int main(int argc, char** argv) {
  const dump::CommandLine line =
      dump::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (!line.error.empty()) {
    ErrorLine(std::string(dump::kProgramName) + ": " + line.error);
    ErrorLine(dump::kUsageHint);
    return dump::kExitRefused;
  }
  if (line.help || line.version) {
    const std::string text = line.help
                                 ? std::string(dump::kHelpText)
                                 : std::string(dump::kProgramName) + " " + kTavrelVersion + "\n";
    return WriteOut(text, dump::kExitOk);
  }
  if (line.checkDescription) return CheckDescriptionFile(*line.checkDescription);

  WidenOutputPipe();
  // A closed pipe ends the process quietly by its signal; where the signal is ignored,
  // the failed write ends the run just as quietly.
  int writeError = 0;
  dump::OutBuffer out([&](std::string_view bytes) {
    writeError = WriteAll(STDOUT_FILENO, bytes);
    return writeError == 0;
  });
  const auto finish = [&](int status) {
    if (!out.failed()) return status;
    if (writeError == EPIPE) return static_cast<int>(dump::kExitRefused);
    ErrorLine(std::string(dump::kProgramName) + ": write error: " + std::strerror(writeError));
    return static_cast<int>(dump::kExitWriteError);
  };
  dump::DumpOptions options;
  options.json = line.json;
  options.jsonNodes = line.jsonNodes;
  options.decimalSeparator = LocaleDecimalSeparator();

  try {
    if (line.dataOffset)
      return finish(dump::DumpChunkData(line.files.front(), *line.dataOffset, ProgramDir(),
                                        descriptions::UserDescriptionDir(), out, ErrorLine));
    return finish(dump::DumpFiles(line.files, options, ProgramDir(),
                                  descriptions::UserDescriptionDir(), out, ErrorLine));
  } catch (const std::bad_alloc&) {
    // Whatever ran out (the walk stops by itself, with a problem), the run ends with a
    // message rather than an abort.
    out.Flush();
    ErrorLine(std::string(dump::kProgramName) + ": not enough memory");
    return dump::kExitRefused;
  } catch (const std::exception& e) {
    out.Flush();
    ErrorLine(std::string(dump::kProgramName) + ": " + e.what());
    return dump::kExitRefused;
  }
}
