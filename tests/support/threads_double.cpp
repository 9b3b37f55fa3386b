/*
 * Answers the thread-holding calls from plain variables that a test sets, stopping no real thread;
 * the hold depth decides whether the simulated threads can be read or moved.
 */
#include "support/threads_double.h"

#include "platform/threads.h"

namespace threads_double {
std::vector<uintptr_t> instructions;
bool holdSucceeds = true;
int holdDepth = 0;
int holds = 0;
void (*onHold)() = nullptr;
std::vector<Move> moves;
uint32_t currentThread = 0x100;

void Reset() {
    currentThread = 0x100;
    instructions.clear();
    holdSucceeds = true;
    holdDepth = 0;
    holds = 0;
    onHold = nullptr;
    moves.clear();
}
}  // namespace threads_double

using namespace threads_double;

// A hold that fails still raises the depth, so it too takes a release to get back to 0.
bool HoldOtherThreads() {
    if (holdDepth++ == 0) {
        ++holds;
        if (onHold) onHold();
    }
    return holdSucceeds;
}

void ReleaseOtherThreads() {
    if (holdDepth > 0) --holdDepth;
}

uint32_t HeldThreadCount() { return holdDepth > 0 ? static_cast<uint32_t>(instructions.size()) : 0; }

uintptr_t HeldThreadInstruction(uint32_t index) {
    return holdDepth > 0 && index < instructions.size() ? instructions[index] : 0;
}

bool MoveHeldThread(uint32_t index, uintptr_t instruction) {
    if (holdDepth == 0 || index >= instructions.size()) return false;
    // Recorded before the overwrite, while the old instruction is still there: moving 0x10 to 0x20
    // records from 0x10, to 0x20.
    moves.push_back({index, instructions[index], instruction});
    instructions[index] = instruction;
    return true;
}

uint32_t CurrentThreadId() { return currentThread; }
