#pragma once
// Reading a text file line by line in fgets chunks, for lines of any length.
#include <cstdio>

#include "config/param_entry.h"

enum class LineRead {
    kLine,      // a line with its line feed
    kLastLine,  // a last line that the end of the file ended
    kEnd,       // no characters left
    kError,     // the stream's error state is set
    kNoMemory,  // a long line's text could not be kept
};

// Reads the next line. The chunk receives its first 1023 characters as fgets
// leaves them (with the line feed when the line is no longer). When the line
// is longer and whole is given, *whole receives the line's text without its
// line feed, on the heap (the caller frees it); it is null otherwise. A NUL
// byte ends the text of its line; the line still ends at its line feed.
LineRead ReadLine(FILE* file, char (&chunk)[kLineSize], char** whole);
