/*
 * Formats reports on the stack and hands them to one sink, and adds up the time covered by the
 * outermost SpentTimer. The sink, the tick total and the nesting depth are plain globals, so
 * reports and timers must come from one thread. A sink must copy the text if it wants to keep it,
 * because the buffer ends with the call.
 */
#include "trace_sink.h"

#include <cstdarg>
#include <cstdio>

#include <windows.h>

namespace {
StandInTraceSink traceSink = nullptr;
long long spentTicks = 0;
int timerDepth = 0;

long long Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}
}  // namespace

// Nested timers (a Draw that brackets itself) count once.
SpentTimer::SpentTimer() : start(timerDepth++ == 0 ? Now() : 0) {}

SpentTimer::~SpentTimer() {
    if (--timerDepth == 0) spentTicks += Now() - start;
}

double SpentMicroseconds() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // For example, 5000 ticks at 10000000 per second give 500 microseconds.
    return static_cast<double>(spentTicks) * 1e6 / static_cast<double>(frequency.QuadPart);
}

void SetTraceSink(StandInTraceSink sink) { traceSink = sink; }

bool TraceWanted() { return traceSink != nullptr; }

void TraceFields(const char* format, ...) {
    if (!traceSink) return;
    char fields[2048];
    va_list arguments;
    va_start(arguments, format);
    int written = vsnprintf(fields, sizeof fields, format, arguments);
    va_end(arguments);
    if (written < 0) return;
    traceSink(fields);
}

const char* JsonText(char* out, size_t size, const char* text, int count) {
    size_t used = 0;
    if (size == 0) return out;
    if (!text) text = "";
    // A negative count means up to the terminator; a terminator also ends a text that is shorter
    // than count.
    for (int i = 0; (count < 0 || i < count) && text[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char piece[8];
        if (c == '"' || c == '\\') {
            snprintf(piece, sizeof piece, "\\%c", c);
        } else if (c < 0x20 || c >= 0x7F) {
            // Bytes above ASCII are taken as Latin-1, so the trace stays valid UTF-8.
            snprintf(piece, sizeof piece, "\\u%04x", c);
        } else {
            piece[0] = static_cast<char>(c);
            piece[1] = '\0';
        }
        for (const char* p = piece; *p; ++p) {
            // One byte stays reserved for the terminator, so 512 bytes hold 511 characters.
            if (used + 1 >= size) {
                out[used] = '\0';
                return out;
            }
            out[used++] = *p;
        }
    }
    out[used] = '\0';
    return out;
}
