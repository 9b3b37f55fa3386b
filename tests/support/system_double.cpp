/*
 * Replaces the system calls with answers from globals that a test sets, and counts or records most
 * of the requests. Time is simulated: it moves only when SleepMilliseconds is called or a test
 * sets tickCount. ReplaceFileWith and IsReadOnlyFile, however, work on real files.
 */
#include "support/system_double.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/system.h"

namespace system_double {
std::vector<ShownBox> shownBoxes;
bool recordBoxes = true;
uint64_t boxCount = 0;
uint32_t tickCount = 0;
uint64_t sleptMilliseconds = 0;
std::string currentDirectory = "C:\\Game";
int32_t profileYRes = -1;
std::vector<std::string> profilePaths;
bool replaceSucceeds = true;
FileStamp fileStamp = {true, 1, 0};
uint64_t fileStampLooks = 0;

void Reset() {
    shownBoxes.clear();
    recordBoxes = true;
    boxCount = 0;
    tickCount = 0;
    sleptMilliseconds = 0;
    currentDirectory = "C:\\Game";
    profileYRes = -1;
    profilePaths.clear();
    replaceSucceeds = true;
    fileStamp = {true, 1, 0};
    fileStampLooks = 0;
}
}  // namespace system_double

using namespace system_double;

int32_t ShowMessageBox(const char* text, const char* title) {
    ++boxCount;
    if (recordBoxes) shownBoxes.push_back({text, title});
    return 1;  // IDOK
}

uint32_t TickCount() { return tickCount; }

void YieldThread() { std::this_thread::yield(); }

void SleepMilliseconds(uint32_t milliseconds) {
    // Returns at once but moves the clock on, so a loop that waits on TickCount still comes to its
    // end.
    tickCount += milliseconds;
    sleptMilliseconds += milliseconds;
}

uint32_t CurrentDirectory(char* buffer, uint32_t size) {
    // The terminating null must fit as well: the 7 characters of the default directory need a size
    // of 8. Otherwise 0 is returned and the buffer is left alone.
    if (currentDirectory.size() + 1 > size) return 0;
    std::memcpy(buffer, currentDirectory.c_str(), currentDirectory.size() + 1);
    return static_cast<uint32_t>(currentDirectory.size());
}

int32_t ProfileInt(const char* section, const char* key, int32_t defaultValue, const char* path) {
    profilePaths.push_back(path);
    // A negative profileYRes stands for a missing key, which yields the caller's default.
    if (std::strcmp(section, "Settings") == 0 && std::strcmp(key, "YRes") == 0 && profileYRes >= 0)
        return profileYRes;
    return defaultValue;
}

bool ReplaceFileWith(const char* source, const char* target) {
    if (!replaceSucceeds) return false;
    if (std::rename(source, target) != 0) return false;
    // Only a successful replacement changes the stamp, so a reader comparing stamps sees a new
    // file.
    ++fileStamp.writeTime;
    return true;
}

bool IsReadOnlyFile(const char* path) {
    // The owner's write bit, as Windows keeps its read-only attribute; access()
    // would say yes to root whatever the mode.
    struct stat status;
    // A file that cannot be examined, such as a missing one, is reported as not read-only.
    return stat(path, &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

FileStamp ReadFileStamp(const char*) {
    ++fileStampLooks;
    return fileStamp;
}
