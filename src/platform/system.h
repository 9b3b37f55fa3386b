#pragma once
// The operating system's user interface and system services, as the plugin
// uses them. The DLL implements these over Win32; native tests use a double
// that records every message box.
#include <cstddef>
#include <cstdint>

// A modal box owned by the calling thread's active window, one OK button.
// Returns the box's own result.
int32_t ShowMessageBox(const char* text, const char* title);

// Milliseconds since the system started; wraps after about 49.7 days.
uint32_t TickCount();

// Gives the processor to another thread that is ready to run.
void YieldThread();
// Lets at least this many milliseconds pass on the calling thread.
void SleepMilliseconds(uint32_t milliseconds);

// Copies the process's current directory into the buffer and returns its
// length; returns 0 when it fails or does not fit (buffer untouched then).
uint32_t CurrentDirectory(char* buffer, uint32_t size);

// An integer key of an .ini-style file, or the default when the file, the
// section or the key is missing.
int32_t ProfileInt(const char* section, const char* key, int32_t defaultValue, const char* path);

// Replaces the file at target by the file at source in one step, so that a
// reader sees either the old or the new contents. Returns true on success.
bool ReplaceFileWith(const char* source, const char* target);

// Whether the file exists and is marked read-only: the player's way of
// saying that it must not be changed.
bool IsReadOnlyFile(const char* path);

// What tells one version of a file from another: its last write time (in the
// system's own units) and its size. A save by any program changes it.
struct FileStamp {
    bool found;  // false when the file is missing or cannot be asked
    uint64_t writeTime;
    uint64_t size;
};
// One look at the file's directory entry; the file is not opened.
FileStamp ReadFileStamp(const char* path);
