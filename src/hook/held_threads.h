#pragma once
// Threads that stand inside code being rewritten, moved to the place where
// the same instruction now stands, while the process's other threads are
// held (platform/threads.h).
#include <cstdint>

// Every held thread whose instruction pointer lies in [from + first,
// from + end) goes on at the same offset from to.
void MoveHeldThreads(const void* from, uint32_t first, uint32_t end, const void* to);
