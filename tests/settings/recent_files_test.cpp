// The Recent Files list: order, one entry per path, at most ten.
#include "settings/recent_files.h"

#include <gtest/gtest.h>

namespace {

using Paths = std::vector<std::string>;

// Each case starts from an empty list, adds its paths in order and then removes, and expects the
// newest first. For example, adding /1 through /11 keeps ten entries, so /1, the oldest, is gone.
TEST(RecentFiles, NewestFirstEachOnceAtMostTen) {
  const struct {
    const char* name;
    Paths added;
    Paths removed;
    Paths expected;
  } cases[] = {
      {"newest first", {"/a", "/b", "/c"}, {}, {"/c", "/b", "/a"}},
      {"opened again moves to the front", {"/a", "/b", "/a"}, {}, {"/a", "/b"}},
      {"an empty path is not kept", {"/a", ""}, {}, {"/a"}},
      {"the eleventh pushes the oldest out",
       {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10", "/11"},
       {},
       {"/11", "/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
      {"a missing file is dropped", {"/a", "/b", "/c"}, {"/b"}, {"/c", "/a"}},
      {"removing what is not there", {"/a"}, {"/x"}, {"/a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings::RecentFiles recent;
    for (const auto& p : c.added) recent.Add(p);
    for (const auto& p : c.removed) recent.Remove(p);
    EXPECT_EQ(recent.paths(), c.expected);
  }
  // Keys are numbered from 1, so index 0 gives RecentFile1 and index 9, the tenth entry, gives
  // RecentFile10.
  EXPECT_EQ(settings::RecentFileKey(0), "RecentFile1");
  EXPECT_EQ(settings::RecentFileKey(9), "RecentFile10");
}

}  // namespace
