// The tree view lays out expanded lists recursively, one call per nested level (320 bytes
// of stack per level with Qt 6.4), so a chain of a million expanded lists needs far more
// stack than the usual 8 MiB. The window runs on a thread of its own whose stack is made
// large; every other thread keeps the system's default size, and the depth to which lists
// may be expanded follows from the stack actually obtained.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

inline constexpr size_t kWantedWindowStack = size_t(1) << 30;

// Runs `body` on a new thread with a stack of `wanted` bytes, or less where the address
// space limit or the system allows no more (halving down to 8 MiB), waits for it and
// returns its result. When no such thread can be made, runs `body` on the calling thread.
int RunOnLargeStack(const std::function<int()>& body, size_t wanted = kWantedWindowStack);

// The size of the calling thread's stack in bytes; 0 when it cannot be learned.
size_t CurrentStackBytes();

// How many nested levels of expanded lists the tree view can lay out on a stack of
// `stackBytes`, with room to spare for the calls around the layout.
uint32_t ExpandDepthLimit(size_t stackBytes);
