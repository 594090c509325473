// The viewer's command line: --version and --help, answered before any window exists,
// and the file named on it, opened once the window is shown.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

class TFrmMain;

// For --version or --help among the arguments (before a "--"): prints the answer to `out`
// and returns the exit status 0. Otherwise prints nothing and returns -1.
int AnswerInfoOption(int argc, char** argv, std::ostream& out);

// The file to open at start from the application's arguments (the program first, Qt's own
// options already taken out): the first argument that is not an option, or every argument
// after "--"; further files are left alone. Empty when there is none.
QString FileToOpen(const QStringList& arguments);

// Opens `path` in `window` through OpenFile, as File > Open would, as soon as the event
// loop runs; a relative path is taken from the current folder. Nothing for an empty path.
void OpenWhenShown(TFrmMain& window, const QString& path);
