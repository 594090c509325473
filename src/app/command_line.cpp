/*
 * Answers the viewer's command line in steps. AnswerInfoOption reads the raw argv for --version,
 * --help or -h and stops at the first "--". ArgumentsOf copies the arguments after the program's
 * name. RefuseUnknownOption refuses any dash argument still left before "--". FileToOpen picks the
 * file from those same arguments, and OpenWhenShown opens it once the event loop runs.
 */
#include "app/command_line.h"

#include <QTimer>
#include <filesystem>
#include <string_view>

#include "app/frm_main.h"
#include "version.h"

namespace {

// A lone "-" is not an option, so it can be taken as a file name; "-x" and "--x" are options.
bool IsOption(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

int AnswerInfoOption(int argc, char** argv, std::ostream& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Whatever follows "--" is a file name, so "tavrel -- --help" tries to open a file called
    // "--help" and prints no help.
    if (arg == "--") break;
    if (arg == "--version") {
      out << "tavrel " << kTavrelVersion << '\n';
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      out << "usage: tavrel [FILE]\n"
             "Shows the chunk structure of a RIFF file; with FILE, opens it at start.\n"
             "-h, --help prints this help; --version prints the version.\n"
             "Qt's own options (such as -style) are taken too.\n";
      return 0;
    }
  }
  return -1;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

int RefuseUnknownOption(const std::vector<std::string>& arguments, std::ostream& err) {
  for (const std::string& arg : arguments) {
    if (arg == "--") break;
    if (IsOption(arg)) {
      err << "tavrel: unknown option '" << arg << "'\nTry 'tavrel --help' for more.\n";
      return 2;
    }
  }
  return -1;
}

std::string FileToOpen(const std::vector<std::string>& arguments) {
  bool optionsEnded = false;
  for (const std::string& arg : arguments) {
    // Only the first "--" ends the options. With ["--", "--", "a"], the second "--" is returned as
    // the file name.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (optionsEnded || !IsOption(arg)) {
      return arg;
    }
  }
  return {};
}

void OpenWhenShown(TFrmMain& window, const std::string& path) {
  if (path.empty()) return;
  std::error_code failed;
  // Byte for byte on this platform: the name is never decoded and encoded again.
  std::string full = std::filesystem::absolute(path, failed).lexically_normal().native();
  // When the absolute path cannot be made, the path is kept as it was given.
  if (failed) full = path;
  // The path is captured by value and the timer is tied to the window, so the call is dropped if
  // the window is gone first.
  QTimer::singleShot(0, &window, [&window, full] { window.OpenPath(full); });
}
