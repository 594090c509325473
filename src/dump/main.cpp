// tavrel-dump: prints the chunk tree of a RIFF file with what the viewer shows per node.
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <iostream>
#include <string>

#include "descriptions/data_dirs.h"
#include "dump/dump_writer.h"
#include "inspector/open_riff.h"

namespace {

constexpr const char* kUsage =
    "usage: tavrel-dump [--json] FILE\n"
    "Prints the chunk tree of a RIFF file: one line per chunk with its file offset, list\n"
    "offset, size and subchunk count, and the decoded fields of described chunks.\n"
    "--json prints the same as one JSON array.\n";

// The program's data folder, where descriptions are shipped: share/tavrel when installed,
// the program's own folder in the build tree.
std::string ProgramDir() {
  return descriptions::DataDirOf(descriptions::RunningProgramDir());
}

}  // namespace

int main(int argc, char** argv) {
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
  inspector::OpenedRiff opened =
      inspector::OpenRiff(file, ProgramDir(), tables, descriptions::UserDescriptionDir());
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
