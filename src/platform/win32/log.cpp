// The log file over Win32: one handle, opened for appending, so that every
// line lands whole at the end whichever thread writes it. A line's bytes are
// composed by the portable log_line.h, and what a run writes is bounded by
// kind (log_bound.h); the bound is kept under a lock of its own, as the host
// may log from two threads.
#include <windows.h>

#include <cstdarg>
#include <cstdio>

#include "platform/log.h"
#include "platform/log_bound.h"
#include "platform/log_line.h"

namespace {

HANDLE logFile = INVALID_HANDLE_VALUE;
SRWLOCK boundLock = SRWLOCK_INIT;
LogBound bound;

void WriteText(const char* text) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const LogTime time = {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
    char line[LogComposedLength];
    const uint32_t length = ComposeLogLine(line, sizeof line, time, text);
    DWORD done = 0;
    WriteFile(logFile, line, length, &done, nullptr);
}

// Whether the line of this format is written, and the count's line, if any.
bool Admit(const char* format, LogNote& note) {
    AcquireSRWLockExclusive(&boundLock);
    const bool admitted = AdmitLogLine(bound, format, note);
    ReleaseSRWLockExclusive(&boundLock);
    return admitted;
}

}  // namespace

void StartLog(const char* path) {
    StopLog();
    AcquireSRWLockExclusive(&boundLock);
    ResetLogBound(bound);
    ReleaseSRWLockExclusive(&boundLock);
    // Shared for reading and deleting, so that a player can open it while
    // the game runs.
    logFile = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void LogLine(const char* format, ...) {
    if (logFile == INVALID_HANDLE_VALUE) return;
    LogNote note;
    if (Admit(format, note)) {
        char text[LogLineLength + 1];
        va_list arguments;
        va_start(arguments, format);
        int written = std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        if (written >= 0) WriteText(text);
    }
    if (note.text[0]) WriteText(note.text);
}

void StopLog() {
    if (logFile == INVALID_HANDLE_VALUE) return;
    // The counts not yet told.
    LogNote note;
    AcquireSRWLockExclusive(&boundLock);
    while (TakeFinalLogNote(bound, note)) WriteText(note.text);
    ReleaseSRWLockExclusive(&boundLock);
    CloseHandle(logFile);
    logFile = INVALID_HANDLE_VALUE;
}
