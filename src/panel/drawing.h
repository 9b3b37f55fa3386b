#pragma once
// The per-frame render proc and the drawing of the panel.
#include <cstdint>

int32_t RenderProc(void* context);
void DrawPanel();
const char* FormatLapTime(float seconds);
