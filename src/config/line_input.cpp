#include "config/line_input.h"

#include <cstdlib>
#include <cstring>

namespace {

// The text of a line that took more than one chunk.
struct WholeText {
    char* text;
    size_t length;
    size_t capacity;
    bool ended;  // a NUL byte was met: the rest of the line is not text
};

bool Append(WholeText& whole, const char* bytes, size_t count) {
    if (whole.ended) return true;
    size_t length = strnlen(bytes, count);
    if (length < count) whole.ended = true;
    if (whole.length + length + 1 > whole.capacity) {
        size_t capacity = (whole.length + length + 1) * 2;
        auto* grown = static_cast<char*>(std::realloc(whole.text, capacity));
        if (grown == nullptr) return false;
        whole.text = grown;
        whole.capacity = capacity;
    }
    std::memcpy(whole.text + whole.length, bytes, length);
    whole.length += length;
    whole.text[whole.length] = '\0';
    return true;
}

}  // namespace

LineRead ReadLine(FILE* file, char (&chunk)[kLineSize], char** whole) {
    if (whole != nullptr) *whole = nullptr;
    std::memset(chunk, 0, sizeof chunk);
    if (std::fgets(chunk, kLineSize, file) == nullptr) return std::ferror(file) ? LineRead::kError : LineRead::kEnd;
    // The chunk was zeroed, so a line feed in it is the one fgets stopped
    // at, even behind a NUL byte.
    if (std::memchr(chunk, '\n', kLineSize - 1) != nullptr) return LineRead::kLine;
    if (std::feof(file)) return LineRead::kLastLine;

    // The chunk is full and the line goes on: read on to its end, keeping
    // its text when asked.
    WholeText text = {nullptr, 0, 0, false};
    bool keep = whole != nullptr;
    if (keep && !Append(text, chunk, kLineSize - 1)) return LineRead::kNoMemory;
    char more[kLineSize];
    LineRead result;
    for (;;) {
        std::memset(more, 0, sizeof more);
        if (std::fgets(more, kLineSize, file) == nullptr) {
            result = std::ferror(file) ? LineRead::kError : LineRead::kLastLine;
            break;
        }
        const char* feed = static_cast<const char*>(std::memchr(more, '\n', kLineSize - 1));
        size_t count = kLineSize - 1;
        if (feed != nullptr) count = static_cast<size_t>(feed - more);
        else if (std::feof(file)) count = std::strlen(more);
        if (keep && !Append(text, more, count)) {
            std::free(text.text);
            return LineRead::kNoMemory;
        }
        if (feed != nullptr) {
            result = LineRead::kLine;
            break;
        }
        if (std::feof(file)) {
            result = LineRead::kLastLine;
            break;
        }
    }
    if (result == LineRead::kError || !keep) std::free(text.text);
    else *whole = text.text;
    return result;
}
