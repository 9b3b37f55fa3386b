#pragma once
// The last step of a frame: drawing its strokes and texts, through the line
// drawers where they draw, batched where they do not.
#include "panel/frame.h"
#include "panel/gauge_records.h"
#include "platform/graphics.h"

// Each stroke and each text of the frame, in the order of drawing. A text is
// drawn as it reads when it is drawn, which for the batched way is at the
// frame's end.
void DrawFrameStroke(GraphicsLine* line, const Stroke& stroke);
void DrawFrameText(const TextItem& item);

// After the frame's last stroke and text: the batched way draws what it
// collected and gives the device its saved state back.
void FinishFrame();
