#pragma once
// One line of a configuration file, and one row of the parameter table.
#include <cstdint>

// Text fields hold at most 127 characters, a comment 511, a line 1023.
constexpr int FieldSize = 128;
constexpr int CommentSize = 512;
constexpr int LineSize = 1024;

// Scoped, because windows.h has types named DWORD, BOOLEAN and FLOAT.
enum class ParamKind : int32_t {
    COMMENT = 0,  // blank or comment-only line; in a line store also a parameter line that matched no row
    SECTION = 1,
    BOOLEAN = 3,  // int32_t holding 1 or 0
    DWORD = 4,    // uint32_t; colours as 0xAARRGGBB
    FLOAT = 5,    // float
    INTEGER = 6,  // int32_t
    STRING = 7,   // char[FieldSize]
    END = 8,      // ends a table or a line store
};

struct ParamEntry {
    void* setting;  // the run-time setting the row sets; null for comment, section and end rows
    ParamKind kind;
    char indent[FieldSize];
    char section[FieldSize];
    char name[FieldSize];  // as written before the '=', with the blanks that pad it
    char delimiter[FieldSize];
    char value[FieldSize];
    char comment[CommentSize];  // from the blanks before its ';'
    // The line's bytes as they were read, when the fields above cannot give
    // it back (a part too long for its field, a line of more than 1023
    // characters, a NUL byte); the writer then writes them unchanged but for
    // the value. Heap memory owned by the line store; always null in the
    // parameter table.
    char* wholeLine;
    uint32_t wholeLength;
    // Where the value stands in the whole line, for the writer to put the
    // setting's value there; valueStart is -1 when it cannot be told.
    int32_t valueStart;
    uint32_t valueLength;
};
