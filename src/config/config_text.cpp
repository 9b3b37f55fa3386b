/*
 * Copies text into fixed buffers, cutting what is too long; trimming works on the finished copy,
 * so blanks left at the cut go too.
 */
#include "config/config_text.h"

#include <cstring>

bool CopyText(char* destination, size_t size, const char* source) {
    if (size == 0) return false;
    size_t length = strnlen(source, size);
    bool fits = length < size;
    // With size 4, "abc" fits, while "abcd" measures 4 and is cut to "abc".
    if (!fits) length = size - 1;
    std::memmove(destination, source, length);  // a text may be trimmed in place
    destination[length] = '\0';
    return fits;
}

void TrimBlanks(char* destination, size_t size, const char* source) {
    CopyText(destination, size, source);
    size_t length = std::strlen(destination);
    while (length > 0 && IsWhiteSpace(destination[length - 1])) --length;
    destination[length] = '\0';
}
