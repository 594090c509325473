// What the benchmarks measure beside the program: the header-scan floor and the process's memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bench {

// Reads every chunk header of a file in 64 KiB blocks, keeping nothing: the floor of a walk.
// The number of headers; none when the file cannot be opened.
std::optional<uint64_t> CountHeaders(const std::string& path);

// A value of /proc/self/status in KiB, such as "VmRSS:" or "VmHWM:"; 0 when it is missing.
long StatusKiB(const char* field);

}  // namespace bench
