// The Recent Files list: newest first, each path once, at most ten.
#pragma once

#include <string>
#include <vector>

namespace settings {

inline constexpr size_t kMaxRecentFiles = 10;
// Stored as "RecentFile1" (the newest) to "RecentFile10".
std::string RecentFileKey(size_t index);

class RecentFiles final {
 public:
  // Puts `path` first; an older entry of the same path goes, and the oldest beyond ten.
  void Add(const std::string& path);
  void Remove(const std::string& path);
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace settings
