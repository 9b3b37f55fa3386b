#pragma once
// Threads that stand inside code being rewritten, moved to the place where
// the same instruction now runs, while the process's other threads are held
// (platform/threads.h). Both read only the record: no lock is taken.
#include "hook/trampoline_pool.h"

// After the patch is written: every held thread stopped inside the window,
// past its first instruction, goes on at the matching place in the
// trampoline. One at the first instruction takes the jump into the hook.
void MoveHeldThreadsIntoTrampoline(const TrampolineRecord& record, const void* trampoline);

// After the original bytes are back: every held thread stopped at the start
// of an instruction's code in the trampoline, or at its jump back, goes on
// at the matching place in the window. One that stopped in the middle of a
// moved instruction's longer form finishes in the trampoline.
void MoveHeldThreadsBackToWindow(const TrampolineRecord& record, const void* trampoline);
