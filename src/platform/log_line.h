#pragma once
// One line of the log as it lands in the file: the time of day, the text,
// and CR LF, the line end every Windows editor shows. A line break in the
// text is spelled " / ", so that one call is one line of the file and a
// message box's text reads as it stood in the box.
#include <cstdint>

#include "platform/log.h"

struct LogTime {
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t millisecond;
};

// Room for a text of LogLineLength characters that are all line breaks,
// with its stamp and CR LF: such a line is written whole.
constexpr uint32_t LogComposedLength = LogLineLength * 3 + 16;

// Writes the line into line (size bytes, no terminating zero) and returns
// its length. A text too long for size is cut, and the line still ends in
// CR LF; a size below the stamp and CR LF gives an empty line.
uint32_t ComposeLogLine(char* line, uint32_t size, const LogTime& time, const char* text);
