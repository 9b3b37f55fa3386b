/*
 * Writes a trace of one JSON object per line, stamped with the frame last given to SetTraceFrame.
 * Without an open file, events are dropped quietly, so callers need no check of their own.
 */
#include "sim_trace.h"

#include <cstdarg>
#include <cstdio>

namespace {
FILE* traceFile = nullptr;
int traceFrame = 0;
}  // namespace

void OpenTrace(const char* path) {
    if (!path || !*path) return;
    traceFile = std::fopen(path, "wb");
    if (traceFile) std::setvbuf(traceFile, nullptr, _IOFBF, 1 << 16);
}

void CloseTrace() {
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
}

void FlushTrace() {
    if (traceFile) std::fflush(traceFile);
}

void SetTraceFrame(int frame) { traceFrame = frame; }

int TraceFrame() { return traceFrame; }

// The fields are a printf format holding ready-made JSON members without braces; strings must pass
// through Json first to be quoted.
void TraceEvent(const char* kind, const char* fields, ...) {
    if (!traceFile) return;
    std::fprintf(traceFile, "{\"ev\":\"%s\",\"frame\":%d", kind, traceFrame);
    if (fields && *fields) {
        std::fputc(',', traceFile);
        va_list arguments;
        va_start(arguments, fields);
        std::vfprintf(traceFile, fields, arguments);
        va_end(arguments);
    }
    std::fputs("}\n", traceFile);
}

std::string Json(const char* text) {
    std::string out = "\"";
    for (const char* at = text ? text : ""; *at; ++at) {
        unsigned char c = static_cast<unsigned char>(*at);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
