#pragma once
// A printf subset for the readouts, which are formatted every frame: literal
// characters, "%s", "%d" with an optional 0 flag and width, and "%#.1f".
// The text is cut to the 15 characters of a gauge field, as snprintf would
// cut it; the results are those of snprintf, byte for byte, at a fraction of
// its cost.
#include <cstdint>

void FormatReadout(char* field, const char* format, ...) __attribute__((format(printf, 2, 3)));
