#include "platform/log_line.h"

#include <cstdio>

namespace {

const char* const Break = " / ";
// "hh:mm:ss.mmm " and CR LF.
constexpr uint32_t StampLength = 13;
constexpr uint32_t EndLength = 2;

}  // namespace

uint32_t ComposeLogLine(char* line, uint32_t size, const LogTime& time, const char* text) {
    if (size < StampLength + 1 + EndLength) return 0;   // snprintf ends the stamp with a zero
    // Time of day.
    int stamp = std::snprintf(line, size, "%02u:%02u:%02u.%03u ", static_cast<unsigned>(time.hour),
                              static_cast<unsigned>(time.minute), static_cast<unsigned>(time.second),
                              static_cast<unsigned>(time.millisecond));
    const uint32_t end = size - EndLength;
    uint32_t length = stamp > 0 ? static_cast<uint32_t>(stamp) : 0;
    if (length > end) length = end;
    // The text, its breaks spelled out.
    for (const char* c = text; *c && length < end; ++c) {
        if (*c == '\r') continue;
        if (*c != '\n') {
            line[length++] = *c;
            continue;
        }
        for (const char* s = Break; *s && length < end; ++s) line[length++] = *s;
    }
    // CR LF.
    line[length++] = '\r';
    line[length++] = '\n';
    return length;
}
