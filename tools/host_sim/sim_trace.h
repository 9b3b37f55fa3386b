#pragma once
// The simulator's trace: one JSON object per line, each with the kind of the
// event ("ev") and the frame it happened in. Host calls, plugin calls,
// message boxes, screenshots and (through the D3DX stand-in) every stroke and
// text the plugin drew.
#include <string>

void OpenTrace(const char* path);  // an empty path keeps the trace off
void CloseTrace();
void FlushTrace();
void SetTraceFrame(int frame);
int TraceFrame();
// fields: the rest of the object after "ev" and "frame", printf-style.
void TraceEvent(const char* kind, const char* fields, ...) __attribute__((format(printf, 2, 3)));
// The text as a quoted JSON string; bytes above ASCII are taken as Latin-1.
std::string Json(const char* text);
