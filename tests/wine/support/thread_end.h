#pragma once
// The end of a thread that a test started: waited for, its exit code read
// and its handle closed.
#include <windows.h>

struct ThreadEnd {
    bool ended;       // within the time given
    DWORD exitCode;   // 1 (a failure) when it did not end
};

ThreadEnd JoinThread(HANDLE thread, DWORD milliseconds);
