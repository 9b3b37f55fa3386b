#pragma once
// The test double of the platform's system services: every message box is
// recorded with its title, and the tick count, current directory and profile
// integers are whatever the test sets.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/system.h"

struct ShownBox {
    std::string text;
    std::string title;
    bool operator==(const ShownBox& other) const { return text == other.text && title == other.title; }
};

inline std::ostream& operator<<(std::ostream& out, const ShownBox& box) {
    return out << "{\"" << box.text << "\", \"" << box.title << "\"}";
}

namespace system_double {

// The boxes shown since the last Reset, in order.
extern std::vector<ShownBox> shownBoxes;
// When false, boxes are counted but not recorded (for fuzzing).
extern bool recordBoxes;
extern uint64_t boxCount;

// SleepMilliseconds moves it on by the time slept.
extern uint32_t tickCount;
extern uint64_t sleptMilliseconds;
extern std::string currentDirectory;
// YRes as the host's Tarnwick.ini gives it; negative means no such key.
extern int32_t profileYRes;
// Every path the profile was read from.
extern std::vector<std::string> profilePaths;
// When false, ReplaceFileWith fails without touching either file.
extern bool replaceSucceeds;
// What ReadFileStamp answers for any path, and how often it was asked. A
// ReplaceFileWith that succeeds moves the write time on, as a save does.
extern FileStamp fileStamp;
extern uint64_t fileStampLooks;

// Back to the state of a fresh process: no boxes, tick 0, nothing slept, directory "C:\Game",
// no YRes, replacing works, every file found with write time 1 and size 0.
void Reset();

}  // namespace system_double
