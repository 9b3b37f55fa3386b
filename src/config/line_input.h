#pragma once
// Reading a file's bytes line by line, for lines of any length. A line ends
// at a line feed, and a carriage return just before it is dropped, so that
// CR LF and LF read alike; every other byte, NUL and Ctrl-Z included, is
// part of its line. The file is opened in binary mode: a text-mode read would
// end the file at the first Ctrl-Z byte.
#include <cstddef>
#include <cstdio>

enum class LineRead {
    Line,       // a line that ended with its line feed
    LastLine,   // a last line that the end of the file ended
    End,        // no bytes left
    Error,      // the stream's error state is set
    NoMemory,   // the line's bytes could not be held
};

struct LineInput {
    FILE* file;
    // The line just read, without its line end, and a zero after it; heap
    // memory reused from line to line.
    char* line;
    size_t length;
    size_t capacity;
    bool hasNul;  // the line holds a NUL byte, so its text ends before its bytes do
};

LineInput OpenLineInput(FILE* file);
void CloseLineInput(LineInput& input);  // frees the line; leaves the file open

// Reads the next line into input.line. When keep is false the line's bytes
// are passed over and not held (the counting pass needs only the lines' ends).
LineRead ReadLine(LineInput& input, bool keep = true);
