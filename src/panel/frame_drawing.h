#pragma once
// The last step of a frame: drawing its strokes and texts, through the line
// drawers where they draw, batched where they do not.
#include "panel/frame.h"

// Draws the frame, or what is left of it from the last part drawn; the frame
// is empty afterwards.
void DrawFrame(PanelFrame& frame);

// Ends the panel's drawing of a frame: a batched frame gives the device its
// saved state back.
void FinishFrame();
