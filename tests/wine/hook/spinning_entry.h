#pragma once
// An entry that a thread runs through without pause while the test detours
// and restores it: a window of five one-byte instructions, so that a thread
// stopped inside it stands between two of them, and a hook that passes every
// call on to the trampoline.
#include <atomic>
#include <cstdint>

extern "C" {

// 90 90 90 90 90, then 2x + 1.
int SpinTarget(int x);

// Counts the call, then jumps through spinTrampoline: two instructions
// between SpinHook and SpinHookEnd.
void SpinHook();
void SpinHookEnd();
extern std::atomic<void*> spinTrampoline;
extern uint32_t spinHookCalls;
}
