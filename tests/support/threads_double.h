#pragma once
// The test double of holding the process's other threads: the threads are
// whatever instruction pointers a test gives them, holds nest as they do on
// the platform, and every move is recorded.
#include <cstdint>
#include <vector>

namespace threads_double {

// The other threads of the simulated process, by where each one stands.
extern std::vector<uintptr_t> instructions;
// When false, HoldOtherThreads reports that not every thread could be held.
extern bool holdSucceeds;
// How deep the holds nest now: 0 while every thread runs.
extern int holdDepth;
// Outermost holds since the last Reset.
extern int holds;
// Runs at each outermost hold once the threads stand still, so that a test
// can put one where it wants it, as a scheduler might have.
extern void (*onHold)();

// The id CurrentThreadId gives the calling thread.
extern uint32_t currentThread;

struct Move {
    uint32_t index;
    uintptr_t from;
    uintptr_t to;
    bool operator==(const Move& other) const { return index == other.index && from == other.from && to == other.to; }
};
extern std::vector<Move> moves;

// No thread, holds succeed, nothing recorded.
void Reset();

}  // namespace threads_double
