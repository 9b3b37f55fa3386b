// Holding the process's other threads over Win32: a snapshot of the
// process's threads, each one opened, suspended and its context read. The
// snapshot is taken before the first thread stops, and nothing after that
// allocates: the handles and instruction pointers live in fixed arrays.
#include <windows.h>
#include <tlhelp32.h>

#include <atomic>

#include "platform/threads.h"

namespace {

// A game has a few dozen threads; the arrays are sized far beyond that.
constexpr uint32_t MaxHeldThreads = 1024;
constexpr DWORD ThreadAccess = THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_SET_CONTEXT;

struct HeldThreads {
    // The thread that holds the others, 0 when none does, and how often it
    // asked.
    std::atomic<DWORD> holder{0};
    uint32_t depth = 0;
    bool complete = false;
    uint32_t count = 0;
    DWORD threadIds[MaxHeldThreads];
    HANDLE handles[MaxHeldThreads];
    uintptr_t instructions[MaxHeldThreads];
};

HeldThreads held;

uintptr_t InstructionOf(HANDLE thread) {
    // Reading the context also waits until the thread has really stopped.
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    if (!GetThreadContext(thread, &context)) return 0;
    return context.Eip;
}

// Suspends one thread of the snapshot; false when it may still run.
bool HoldOne(DWORD threadId) {
    HANDLE thread = OpenThread(ThreadAccess, FALSE, threadId);
    // A thread of this process that cannot be opened has ended since the
    // snapshot: it runs nothing.
    if (!thread) return true;
    if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
        CloseHandle(thread);
        return false;
    }
    held.handles[held.count] = thread;
    held.instructions[held.count] = InstructionOf(thread);
    ++held.count;
    return true;
}

}  // namespace

bool HoldOtherThreads() {
    const DWORD self = GetCurrentThreadId();
    if (held.holder.load(std::memory_order_acquire) == self) {
        ++held.depth;
        return held.complete;
    }
    // Another thread holds them: this one is held too, or about to be.
    DWORD none = 0;
    while (!held.holder.compare_exchange_weak(none, self, std::memory_order_acquire)) {
        none = 0;
        SwitchToThread();
    }
    held.depth = 1;
    held.count = 0;

    // The process's threads, read and the snapshot closed while every thread
    // still runs; a thread started after it is not held.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        held.complete = false;
        return false;
    }
    const DWORD process = GetCurrentProcessId();
    bool complete = true;
    uint32_t found = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != process || entry.th32ThreadID == self) continue;
        if (found == MaxHeldThreads) {
            complete = false;
            break;
        }
        held.threadIds[found++] = entry.th32ThreadID;
    }
    CloseHandle(snapshot);

    // Each one stopped where it is.
    for (uint32_t i = 0; i < found; ++i) complete = HoldOne(held.threadIds[i]) && complete;
    held.complete = complete;
    return complete;
}

void ReleaseOtherThreads() {
    if (held.holder.load(std::memory_order_relaxed) != GetCurrentThreadId()) return;
    if (--held.depth > 0) return;
    for (uint32_t i = 0; i < held.count; ++i) {
        ResumeThread(held.handles[i]);
        CloseHandle(held.handles[i]);
    }
    held.count = 0;
    held.holder.store(0, std::memory_order_release);
}

uint32_t HeldThreadCount() { return held.count; }

uintptr_t HeldThreadInstruction(uint32_t index) { return index < held.count ? held.instructions[index] : 0; }

bool MoveHeldThread(uint32_t index, uintptr_t instruction) {
    if (index >= held.count) return false;
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    if (!GetThreadContext(held.handles[index], &context)) return false;
    context.Eip = static_cast<DWORD>(instruction);
    if (!SetThreadContext(held.handles[index], &context)) return false;
    held.instructions[index] = instruction;
    return true;
}

uint32_t CurrentThreadId() { return GetCurrentThreadId(); }
