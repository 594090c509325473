// What a search or an export running off the window's thread shares with the window:
// a cancel flag the window sets, and a count of the work done that it reads for progress.
#pragma once

#include <atomic>
#include <cstdint>

namespace search {

struct Control {
  std::atomic<bool> cancel{false};
  std::atomic<uint64_t> done{0};  // nodes looked at, or bytes read
  uint64_t total = 0;             // set before the work starts

  bool Cancelled() const { return cancel.load(std::memory_order_relaxed); }
  void Add(uint64_t n) { done.fetch_add(n, std::memory_order_relaxed); }
};

enum class Direction { kForward, kBackward };

enum class Outcome { kFound, kNotFound, kCancelled };

}  // namespace search
