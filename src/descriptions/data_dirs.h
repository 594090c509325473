// Where the programs find descriptions and help besides the open file's folder: the
// program's data folder (installed or in the build tree) and the user's own folder.
#pragma once

#include <string>
#include <string_view>

namespace descriptions {

// The data folder of a program that lives in `programDir` (empty or ending in '/'):
// `programDir` + `installedFromProgram` + '/' where that folder exists, as it does after
// installing (bin/../share/tavrel); otherwise `programDir` itself, as in the build tree
// (also when `programDir` is empty).
std::string DataDirOf(const std::string& programDir, std::string_view installedFromProgram);

// The same with the installed layout this build was configured for.
std::string DataDirOf(const std::string& programDir);

// The user's description folder, ending in '/': `xdgDataHome`/tavrel/ when that variable
// holds an absolute path, else `home`/.local/share/tavrel/; empty when neither is usable.
std::string UserDirOf(const char* xdgDataHome, const char* home);

// UserDirOf with $XDG_DATA_HOME and $HOME of this process.
std::string UserDescriptionDir();

// The folder of the running program's file, links resolved, ending in '/'; empty when
// it cannot be found.
std::string RunningProgramDir();

}  // namespace descriptions
