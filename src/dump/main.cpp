// tavrel-dump: prints the chunk tree of a RIFF file with what the viewer shows per node.
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "descriptions/rld_check.h"
#include "dump/dump_writer.h"
#include "inspector/open_riff.h"

namespace {

constexpr const char* kUsage =
    "usage: tavrel-dump [--json] FILE\n"
    "Prints the chunk tree of a RIFF file: one line per chunk with its file offset, list\n"
    "offset, size and subchunk count, and the decoded fields of described chunks.\n"
    "--json prints the same as one JSON array.\n"
    "--check-description FILE explains how each line of a description file is read;\n"
    "it exits with 1 when a line that looks meant as a chunk or field line is skipped.\n";

// The directory of the running program, links resolved, where descriptions are shipped.
std::string ProgramDir() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return inspector::DirectoryOf(std::string(path, size_t(n)));
}

// --check-description FILE: 0 when every line that looks meant is read, 1 when not,
// 2 when the file cannot be read.
int CheckDescriptionFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file && !file.eof()) {
    std::cerr << "tavrel-dump: " << path << ": cannot read the file\n";
    return 2;
  }
  return descriptions::CheckDescription(text, std::cout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check-description") == 0)
    return CheckDescriptionFile(argv[2]);
  dump::DumpOptions options;
  std::string file;
  bool haveFile = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (!haveFile && (arg.empty() || arg[0] != '-' || arg == "-")) {
      file = arg;
      haveFile = true;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (!haveFile) {
    std::cerr << kUsage;
    return 2;
  }

  std::setlocale(LC_NUMERIC, "");
  options.decimalSeparator = std::localeconv()->decimal_point;
  std::setlocale(LC_NUMERIC, "C");

  descriptions::DescriptionTables tables;
  inspector::OpenedRiff opened = inspector::OpenRiff(file, ProgramDir(), tables);
  if (opened.outcome != inspector::OpenOutcome::kShown) {
    // A file under eight bytes has no message in the window; here it is not a RIFF file.
    const std::string_view text = opened.outcome == inspector::OpenOutcome::kTooShort
                                      ? riff::kNotRiffFile
                                      : inspector::OutcomeText(opened.outcome);
    std::cerr << text << '\n';
    return 2;
  }
  std::ios::sync_with_stdio(false);
  dump::WriteDump(std::cout, *opened.file, opened.tree, tables, options);
  std::cout.flush();
  return std::cout ? 0 : 1;
}
