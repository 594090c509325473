// The viewer's command line: --version and --help (-h), answered before any window exists;
// options nobody takes, refused; and the file named on it, opened once the window is shown.
// File names are kept as the bytes given, whatever their encoding.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class TFrmMain;

// For --version, --help or -h among the arguments (before a "--"): prints the answer to
// `out` and returns the exit status 0. Otherwise prints nothing and returns -1.
int AnswerInfoOption(int argc, char** argv, std::ostream& out);

// The arguments after the program's name, as given.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

// For an option left once Qt has taken its own (such as -style): prints an error naming it
// to `err` and returns the exit status 2. Otherwise prints nothing and returns -1.
int RefuseUnknownOption(const std::vector<std::string>& arguments, std::ostream& err);

// The file to open at start: the first argument that is not an option, or every argument
// after "--"; further files are left alone. Empty when there is none.
std::string FileToOpen(const std::vector<std::string>& arguments);

// Opens `path` in `window` through OpenFile, as File > Open would, as soon as the event
// loop runs; a relative path is taken from the current folder. Nothing for an empty path.
void OpenWhenShown(TFrmMain& window, const std::string& path);
