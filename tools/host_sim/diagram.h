#pragma once
// The diagram that the configuration file's comment points players to: the
// panel the plugin drew this frame, with its margins, gauge width, length and
// skip, digit width, indicator offset and intervening space marked. The
// positions come from the strokes and boxes the plugin drew, as the D3DX
// stand-in reported them.
#include <windows.h>

void StartDiagramFrame();
// One report of the stand-in (the inside of a JSON object).
void RecordPluginDrawing(const char* fields);
// Draws the marks over the frame; called before the scene ends.
void DrawPanelDiagram();
// The part of the frame the diagram covers.
RECT DiagramCrop();
