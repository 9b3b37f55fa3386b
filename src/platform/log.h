#pragma once
// The plugin's log, Plugins\MorvelPlugin.log beside the settings file: the
// version, every message box, and each failure that would otherwise pass
// unseen. A player whose boxes opened behind a full-screen game, or who asks
// for help, has it in writing. The log never fails the plugin: a log that
// cannot be written is simply not there. Nothing writes to it per frame.
#include <cstdint>

#include "platform/product_paths.h"

// Starts the log afresh at path (an earlier run's log is emptied).
void StartLog(const char* path);

// Appends one line, printf-style, of at most LogLineLength characters; a
// line break in the text becomes " / ". Without a log it does nothing.
constexpr uint32_t LogLineLength = 512;
void LogLine(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Closes the log; later lines are dropped.
void StopLog();
