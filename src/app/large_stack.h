// The tree view lays out expanded nodes recursively, one call per level, so a chain of
// a million nested lists expanded at once needs far more stack than the usual 8 MiB.
#pragma once

// Raises the stack limit of the process to `bytes` (or as far as allowed) and starts the
// program afresh so that the main thread gets it; returns only when nothing needs doing
// or the limit cannot be raised.
void EnsureLargeStack(char** argv, unsigned long long bytes = 4ull << 30);
