#pragma once
// Where the stand-in reports the calls it receives: a sink that the simulator
// sets through the export StandInSetTraceSink. Each report is the inside of
// one JSON object (`"call":"Draw",...`); the simulator adds the frame number
// and the braces. Without a sink nothing is formatted.
#include <cstddef>

using StandInTraceSink = void(__cdecl*)(const char* fields);

void SetTraceSink(StandInTraceSink sink);
bool TraceWanted();
// printf-style; the text must be valid inside a JSON object.
void TraceFields(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Copies text into out as the inside of a JSON string (quotes not included).
const char* JsonText(char* out, size_t size, const char* text, int count);

// Time spent inside the stand-in's drawing calls (and the real font's), in
// microseconds since the library was loaded: the simulator tells the plugin's
// own cost from D3DX's with it.
struct SpentTimer {
    SpentTimer();
    ~SpentTimer();
    long long start;
};
double SpentMicroseconds();
