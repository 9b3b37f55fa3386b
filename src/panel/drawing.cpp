// Placeholder until the drawing lands.
#include "panel/drawing.h"

int32_t RenderProc(void*) { return 0; }
void DrawPanel() {}
const char* FormatLapTime(float) { return "00:00.000"; }
