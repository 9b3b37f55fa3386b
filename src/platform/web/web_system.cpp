// The system services on the editor's platform: boxes are collected rather
// than shown, there is no clock worth reading and no log, the host's
// Tarnwick.ini holds the screen height the editor picked, and the game's
// memory reads as nothing. The settings file lives in the model's own
// memory file system (the page) or a folder of the checking program's own.
#include <cstdio>
#include <cstring>

#include "platform/host_memory.h"
#include "platform/log.h"
#include "platform/system.h"
#include "platform/web/web_platform.h"

namespace web_platform {

Records records;

namespace {
int32_t screenHeight = 768;
const int32_t* lineSource = nullptr;
}  // namespace

void* Device() {
    static int device;
    return &device;
}

void Reset() {
    records.messages.clear();
    ResetGraphics();
}

void ClearFrame() {
    records.strokes.clear();
    records.texts.clear();
}

void SetScreenHeight(int32_t yRes) { screenHeight = yRes; }

int32_t ScreenHeight() { return screenHeight; }

void SetLineSource(const int32_t* line) { lineSource = line; }

}  // namespace web_platform

using namespace web_platform;

int32_t ShowMessageBox(const char* text, const char* title) {
    records.messages.push_back({lineSource ? *lineSource : 0, title ? title : "", text ? text : ""});
    return 1;  // IDOK
}

uint32_t TickCount() { return 0; }
void YieldThread() {}
void SleepMilliseconds(uint32_t) {}

uint32_t CurrentDirectory(char* buffer, uint32_t size) {
    const char directory[] = "C:\\Game";
    if (sizeof directory > size) return 0;
    std::memcpy(buffer, directory, sizeof directory);
    return sizeof directory - 1;
}

int32_t ProfileInt(const char* section, const char* key, int32_t defaultValue, const char*) {
    if (std::strcmp(section, "Settings") == 0 && std::strcmp(key, "YRes") == 0) return screenHeight;
    return defaultValue;
}

// The page's memory file system keeps a file that a rename replaced, so the
// target goes first; no other program reads the file meanwhile.
bool ReplaceFileWith(const char* source, const char* target) {
    std::remove(target);
    return std::rename(source, target) == 0;
}

bool IsReadOnlyFile(const char*) { return false; }

void StartLog(const char*) {}
void LogLine(const char*, ...) {}
void StopLog() {}

bool HostRangeReadable(uint32_t, uint32_t) { return false; }
uint32_t ReadHostWord(uint32_t) { return 0; }

// The settings file lives in memory, and nothing else writes it while the
// model runs: there is no file to watch.
FileStamp ReadFileStamp(const char*) { return {false, 0, 0}; }
