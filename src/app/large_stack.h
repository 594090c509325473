// The tree view lays out expanded lists recursively, one call per nested level (320 bytes
// of stack per level with Qt 6.4). The window runs on the main thread with the stack the
// system gives it; the depth to which lists may be expanded follows from that stack's
// real size, and deeper lists are refused with a message rather than overflow it.
#pragma once

#include <cstddef>
#include <cstdint>

// The size of the calling thread's stack in bytes; 0 when it cannot be learned.
size_t CurrentStackBytes();

// How many nested levels of expanded lists the tree view can lay out on a stack of
// `stackBytes`, with room to spare for the calls around the layout.
uint32_t ExpandDepthLimit(size_t stackBytes);
