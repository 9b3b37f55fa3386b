#pragma once
// Bounded text operations on the configuration's fixed buffers.
#include <cstddef>

// Copies at most size - 1 characters of the source and ends the copy.
// Returns false when the source did not fit (the copy holds what did).
bool CopyText(char* destination, size_t size, const char* source);

// Copies the text without its trailing white space (blank, tab, line feed,
// vertical tab, form feed, carriage return). Messages show names and values
// trimmed this way.
void TrimBlanks(char* destination, size_t size, const char* source);

// The C locale's white space, which is what the number parsers skip.
inline bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
