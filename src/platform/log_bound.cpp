#include "platform/log_bound.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const OtherKinds = "(lines of further kinds)";

LogKind& KindOf(LogBound& bound, const char* format) {
    // The same text may stand at two addresses, one per file that logs it.
    const uint32_t named = bound.kindCount < LogKinds ? bound.kindCount : LogKinds - 1;
    for (uint32_t i = 0; i < named; ++i) {
        LogKind& kind = bound.kinds[i];
        if (kind.format == format || (kind.format && std::strcmp(kind.format, format) == 0)) return kind;
    }
    // A new kind, or the shared last one once the table is full.
    if (bound.kindCount < LogKinds - 1) {
        LogKind& kind = bound.kinds[bound.kindCount++];
        kind = {format, 0, 0};
        return kind;
    }
    bound.kindCount = LogKinds;
    return bound.kinds[LogKinds - 1];
}

const char* NameOf(const LogKind& kind) { return kind.format ? kind.format : OtherKinds; }

// Past the bound the count is told at twice, four times, eight times the
// bound, and so on: a few lines more for a kind repeated a billion times.
bool CountIsTold(uint32_t lines) {
    if (lines % LogLinesOfAKind != 0) return false;
    const uint32_t multiple = lines / LogLinesOfAKind;
    return multiple >= 2 && (multiple & (multiple - 1)) == 0;
}

}  // namespace

void ResetLogBound(LogBound& bound) { std::memset(&bound, 0, sizeof bound); }

bool AdmitLogLine(LogBound& bound, const char* format, LogNote& note) {
    note.text[0] = '\0';
    if (format == nullptr) format = "";
    LogKind& kind = KindOf(bound, format);
    if (kind.lines < UINT32_MAX) ++kind.lines;
    if (kind.lines < LogLinesOfAKind) return true;
    if (kind.lines == LogLinesOfAKind) {
        std::snprintf(note.text, sizeof note.text, "Lines like \"%s\" come often: from here on they are only counted.",
                      NameOf(kind));
        return true;
    }
    if (CountIsTold(kind.lines)) {
        std::snprintf(note.text, sizeof note.text, "%u lines like \"%s\" so far.", kind.lines, NameOf(kind));
        kind.told = kind.lines;
    }
    return false;
}

bool TakeFinalLogNote(LogBound& bound, LogNote& note) {
    note.text[0] = '\0';
    const uint32_t count = bound.kindCount;
    for (uint32_t i = 0; i < count; ++i) {
        LogKind& kind = bound.kinds[i];
        if (kind.lines <= LogLinesOfAKind || kind.told == kind.lines) continue;
        std::snprintf(note.text, sizeof note.text, "%u lines like \"%s\" in this run.", kind.lines, NameOf(kind));
        kind.told = kind.lines;
        return true;
    }
    return false;
}
