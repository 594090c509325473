/*
 * Keeps paths_ newest first, each path once, at most kMaxRecentFiles long: Add removes any older
 * copy before putting the path at the front.
 */
#include "settings/recent_files.h"

#include <algorithm>

namespace settings {

std::string RecentFileKey(size_t index) {
  return "RecentFile" + std::to_string(index + 1);
}

void RecentFiles::Add(const std::string& path) {
  if (path.empty()) return;
  Remove(path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kMaxRecentFiles) paths_.resize(kMaxRecentFiles);
}

void RecentFiles::Remove(const std::string& path) {
  paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

}  // namespace settings
