#include "descriptions/data_dirs.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "install_dirs.h"

namespace descriptions {

std::string DataDirOf(const std::string& programDir, std::string_view installedFromProgram) {
  // Without the program's folder a relative path would be taken from the current one.
  if (programDir.empty()) return programDir;
  std::string installed = programDir;
  installed.append(installedFromProgram);
  if (installed.empty() || installed.back() != '/') installed.push_back('/');
  std::error_code ec;
  if (!installedFromProgram.empty() && std::filesystem::is_directory(installed, ec))
    return std::filesystem::path(installed).lexically_normal().string();
  return programDir;
}

std::string DataDirOf(const std::string& programDir) {
  return DataDirOf(programDir, kDataDirFromProgram);
}

std::string UserDirOf(const char* xdgDataHome, const char* home) {
  // A relative or empty XDG_DATA_HOME is not a usable value and counts as unset.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/tavrel/";
  if (home && home[0] == '/') return std::string(home) + "/.local/share/tavrel/";
  return {};
}

std::string UserDescriptionDir() {
  return UserDirOf(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string RunningProgramDir() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string_view exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(exe.substr(0, slash + 1));
}

}  // namespace descriptions
