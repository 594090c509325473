#include "descriptions/description_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace descriptions {
namespace {

// The path with every link resolved; empty when it does not exist.
std::string Resolved(const std::string& path) {
  char* resolved = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
  if (!resolved) return {};
  std::string result(resolved);
  std::free(resolved);
  return result;
}

bool LiesUnder(const std::string& path, const std::string& dir) {
  if (dir == "/") return path.size() > 1 && path[0] == '/';
  return path.size() > dir.size() + 1 && path.compare(0, dir.size(), dir) == 0 &&
         path[dir.size()] == '/';
}

}  // namespace

std::unique_ptr<riff::FileSource> OpenDescriptionFile(const std::string& dir,
                                                      const std::string& name, bool confined) {
  const std::string path = dir + name;
  if (!confined) return riff::FileSource::Open(path);
  const std::string folder = Resolved(dir);
  const std::string target = Resolved(path);
  if (folder.empty() || target.empty() || !LiesUnder(target, folder)) return nullptr;
  // The resolved name is opened, without following a link put there since: what is read
  // is what was checked. FileSource takes only a regular file.
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  return riff::FileSource::Adopt(fd);
}

}  // namespace descriptions
