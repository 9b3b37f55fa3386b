#include "config/line_input.h"

#include <cstdlib>
#include <cstring>

namespace {

bool Reserve(LineInput& input, size_t needed) {
    if (needed <= input.capacity) return true;
    size_t capacity = input.capacity < 256 ? 256 : input.capacity;
    while (capacity < needed) capacity *= 2;
    auto* grown = static_cast<char*>(std::realloc(input.line, capacity));
    if (grown == nullptr) return false;
    input.line = grown;
    input.capacity = capacity;
    return true;
}

}  // namespace

LineInput OpenLineInput(FILE* file) { return {file, nullptr, 0, 0, false}; }

void CloseLineInput(LineInput& input) {
    std::free(input.line);
    input.line = nullptr;
    input.length = 0;
    input.capacity = 0;
}

LineRead ReadLine(LineInput& input, bool keep) {
    input.length = 0;
    input.hasNul = false;
    if (!Reserve(input, 1)) return LineRead::NoMemory;
    input.line[0] = '\0';

    // Bytes up to the line feed. fgets would stop at the feed too, but it
    // cannot say how many bytes it read when a NUL byte stands among them.
    bool any = false;
    for (int c; (c = std::getc(input.file)) != EOF;) {
        any = true;
        if (c == '\n') {
            if (input.length > 0 && input.line[input.length - 1] == '\r') input.line[--input.length] = '\0';
            return LineRead::Line;
        }
        if (c == '\0') input.hasNul = true;
        if (!keep) continue;
        if (!Reserve(input, input.length + 2)) return LineRead::NoMemory;
        input.line[input.length++] = static_cast<char>(c);
        input.line[input.length] = '\0';
    }
    if (std::ferror(input.file)) return LineRead::Error;
    return any ? LineRead::LastLine : LineRead::End;
}
