#pragma once
// A lock for the short stretches in which hooks are installed or trampoline
// slots change hands. Those are rare and brief, so a waiting thread spins,
// giving the processor away; no lock object of the system has to be made at
// load or destroyed at unload.
#include <atomic>

#include "platform/system.h"

class SpinLock {
public:
    void lock() {
        for (int tries = 0; taken_.exchange(true, std::memory_order_acquire); ++tries) {
            // A holder that shows a message box can keep it for long.
            if (tries < 64) YieldThread();
            else SleepMilliseconds(1);
        }
    }
    // For a caller that must not wait: true when the lock was free and is
    // now held.
    bool try_lock() { return !taken_.exchange(true, std::memory_order_acquire); }
    void unlock() { taken_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> taken_{false};
};

// Holds a SpinLock for the rest of the scope.
class SpinGuard {
public:
    explicit SpinGuard(SpinLock& lock) : lock_(lock) { lock_.lock(); }
    ~SpinGuard() { lock_.unlock(); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    SpinLock& lock_;
};
