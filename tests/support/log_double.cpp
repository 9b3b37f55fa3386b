/*
 * Keeps the log in memory. StartLog empties and opens it, LogLine lets AdmitLogLine decide whether
 * a line is kept, and StopLog appends the notes still pending before it closes.
 */
#include "support/log_double.h"

#include <cstdarg>
#include <cstdio>

#include "platform/log.h"
#include "platform/log_bound.h"
#include "support/threads_double.h"

namespace log_double {
std::string startedPath;
std::vector<std::string> lines;
bool open = false;
// Bounded by kind as the plugin's own log is.
LogBound bound;
int linesWhileThreadsHeld = 0;

void Reset() {
    startedPath.clear();
    lines.clear();
    open = false;
    ResetLogBound(bound);
    linesWhileThreadsHeld = 0;
}
}  // namespace log_double

using namespace log_double;

void StartLog(const char* path) {
    startedPath = path;
    lines.clear();
    open = true;
    ResetLogBound(bound);
}

void LogLine(const char* format, ...) {
    // Counted before the test for an open log, so a line asked for while the log is closed shows
    // up here too.
    if (threads_double::holdDepth > 0) ++linesWhileThreadsHeld;
    if (!open) return;
    LogNote note;
    if (AdmitLogLine(bound, format, note)) {
        char text[LogLineLength + 1];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        lines.emplace_back(text);
    }
    // A note can be added even when the line itself was refused.
    if (note.text[0]) lines.emplace_back(note.text);
}

void StopLog() {
    if (!open) return;
    LogNote note;
    while (TakeFinalLogNote(bound, note)) lines.emplace_back(note.text);
    open = false;
}
