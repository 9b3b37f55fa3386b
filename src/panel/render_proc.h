#pragma once
// The per-frame render proc and the drawing of the panel.
#include <cstdint>

// The hook chain calls this on every frame, inside the host's end of scene.
// Always 0, so that the chain keeps it; the context is not used.
int32_t RenderProc(void* context);

// Draws the background, the gauges, the shift-up lights and the texts as the
// layout prepared them. RenderProc calls it once the drawing objects exist.
void DrawPanel();
