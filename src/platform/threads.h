#pragma once
// The process's other threads, held still while code that they may be
// running is rewritten, as established hooking libraries hold them.
//
// A held thread may have been stopped while it owned a lock of the heap or
// the loader; the holding thread must take no such lock until it lets them
// go: no allocation, no log line, no library loaded, between the hold and
// its release.
#include <cstdint>

// The calling thread's id: never 0. Read without a system call.
uint32_t CurrentThreadId();

// Holds every other thread of the process where it is. A hold of the thread
// that already holds them only counts, so that a function that holds them
// can call another that does. A thread that asks while another holds them
// waits its turn. False when some thread could not be held (the others are
// held all the same): a caller that must know where every thread is cannot
// rely on the walk below then. Every hold, whatever it returned, is matched
// by one release.
bool HoldOtherThreads();
// Lets the threads go again at the release that matches the first hold.
void ReleaseOtherThreads();

// The threads held, and where each one stopped: its instruction pointer, or
// 0 where that could not be read.
uint32_t HeldThreadCount();
uintptr_t HeldThreadInstruction(uint32_t index);
// Makes a held thread go on at another instruction once it is let go; false
// when the platform refused.
bool MoveHeldThread(uint32_t index, uintptr_t instruction);
