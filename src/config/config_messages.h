#pragma once
// The configuration's messages to the player.
#include <cstdint>

// Each reading pass shows at most this many boxes about the file's lines,
// then one that says that further problems were not shown: a damaged file
// must not hold the game's start behind thousands of boxes, while a
// hand-edited file with a few dozen mistakes still shows every one.
constexpr int32_t MostProblemsShown = 40;
constexpr const char* FurtherProblemsNotShown =
    "There are further problems in the configuration file; they were not shown.";

// Formats a message about the file's lines and shows it in a box titled
// "Error", unless this pass has shown MostProblemsShown already (after
// them, one box says that further problems were not shown); reading waits
// until the player closes it. Returns the box's result, or 0 with no box for
// an empty or unshown text. The format is always one of the configuration's
// own: texts from a file are passed as arguments only.
int32_t ShowConfigError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A failure that ends the reading pass: always shown, titled "Error".
int32_t ShowReadFailure(const char* text);
