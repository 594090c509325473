// A reference for tavrel-dump's cost: a process that opens a file as tavrel-dump does
// (header check, walk, node store, descriptions beside the program) and writes nothing.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "inspector/open_riff.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string appDir = n > 0 ? inspector::DirectoryOf(std::string(self, size_t(n))) : "";
  descriptions::DescriptionTables tables;
  const inspector::OpenedRiff opened = inspector::OpenRiff(argv[1], appDir, tables);
  std::printf("%zu\n", opened.tree.size());
  return opened.outcome == inspector::OpenOutcome::kShown ? 0 : 2;
}
