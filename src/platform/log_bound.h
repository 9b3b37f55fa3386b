#pragma once
// What one run writes to the log: the first lines of each kind, then only a
// count. A kind is a line's format, so every caller is bounded alike: a
// windowed game that resets its device at every resize, or a menu used for
// hours, leaves a log of a few kilobytes, not one that grows with the run.
// The counts are written as they double and once more when the log stops,
// so a run that ends without a clean unload still leaves its last count.
// Portable: the Windows log and the tests' double both keep one.
#include <cstdint>

#include "platform/log.h"

// Lines of one kind written in full: more than a start-up's boxes of one
// title (a damaged settings file shows 41 errors), few enough that a kind
// repeated without end takes a few tens of kilobytes.
constexpr uint32_t LogLinesOfAKind = 50;
// Formats told apart; lines of further formats share one last kind.
constexpr uint32_t LogKinds = 32;

struct LogKind {
    const char* format;  // null for the shared last kind
    uint32_t lines;      // lines of this kind in the run, written or not
    uint32_t told;       // the count in the last line that gave it, 0 before any
};

struct LogBound {
    LogKind kinds[LogKinds];
    uint32_t kindCount;
};

// A line about a kind's count, written after the line it follows or at the
// end; empty when there is none.
struct LogNote {
    char text[LogLineLength + 1];
};

// Back to a run that has written nothing.
void ResetLogBound(LogBound& bound);

// One more line of this format: whether it is written, and in note the line
// that tells of the count from here on, or of the count so far.
bool AdmitLogLine(LogBound& bound, const char* format, LogNote& note);

// When the log stops: the count of one kind whose last lines went untold,
// and false once every count is told.
bool TakeFinalLogNote(LogBound& bound, LogNote& note);
