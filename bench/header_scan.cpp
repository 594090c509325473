// The floor of a whole tavrel-dump process: a program that reads every chunk header of a
// file in 64 KiB blocks, keeps nothing, and prints how many it found.
#include <cstdio>

#include "measure.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const auto headers = bench::CountHeaders(argv[1]);
  if (!headers) return 2;
  std::printf("%llu\n", static_cast<unsigned long long>(*headers));
  return 0;
}
