#include "support/log_double.h"

#include <cstdarg>
#include <cstdio>

#include "platform/log.h"
#include "support/threads_double.h"

namespace log_double {
std::string startedPath;
std::vector<std::string> lines;
bool open = false;
int linesWhileThreadsHeld = 0;

void Reset() {
    startedPath.clear();
    lines.clear();
    open = false;
    linesWhileThreadsHeld = 0;
}
}  // namespace log_double

using namespace log_double;

void StartLog(const char* path) {
    startedPath = path;
    lines.clear();
    open = true;
}

void LogLine(const char* format, ...) {
    if (threads_double::holdDepth > 0) ++linesWhileThreadsHeld;
    if (!open) return;
    char text[kLogLineLength + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    lines.emplace_back(text);
}

void StopLog() { open = false; }
