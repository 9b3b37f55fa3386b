// User interface and system services over Win32.
#include <windows.h>

#include "platform/log.h"
#include "platform/system.h"

int32_t ShowMessageBox(const char* text, const char* title) {
    // Logged before it opens: a box behind a full-screen game is on record
    // even while the player cannot see it.
    LogLine("Message box \"%s\": %s", title, text);
    return MessageBoxA(GetActiveWindow(), text, title, MB_OK);
}

uint32_t TickCount() { return GetTickCount(); }

void YieldThread() { SwitchToThread(); }

void SleepMilliseconds(uint32_t milliseconds) { Sleep(milliseconds); }

uint32_t CurrentDirectory(char* buffer, uint32_t size) {
    // Asked for the length first, so that a directory that does not fit
    // leaves the buffer as it was.
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0 || needed > size) return 0;
    DWORD length = GetCurrentDirectoryA(size, buffer);
    return length < size ? length : 0;
}

int32_t ProfileInt(const char* section, const char* key, int32_t defaultValue, const char* path) {
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

bool ReplaceFileWith(const char* source, const char* target) {
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool IsReadOnlyFile(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

FileStamp ReadFileStamp(const char* path) {
    FileStamp stamp = {};
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return stamp;
    stamp.found = true;
    stamp.writeTime = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                      data.ftLastWriteTime.dwLowDateTime;
    stamp.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return stamp;
}
