#pragma once
// The configuration's messages to the player.
#include <cstdint>

// Formats the message and shows it in a box titled "Error"; reading waits
// until the player closes it. Returns the box's result, or 0 with no box for
// an empty text. The format is always one of the configuration's own: texts
// from a file are passed as arguments only.
int32_t ShowConfigError(const char* format, ...) __attribute__((format(printf, 1, 2)));
