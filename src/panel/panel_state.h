#pragma once
// The panel's drawing objects and the two records that stand outside the
// slots. All empty when the plugin is loaded; InitProc creates the line
// drawers, every BuildPanel the font and the geometry, ReleasePanel ends them.
#include "panel/gauge_records.h"
#include "platform/graphics.h"

extern GraphicsDevice* PanelDevice;  // the host's, borrowed: never released
extern GraphicsFont* PanelFont;      // every text
extern GraphicsLine* PanelLine;      // the background, as wide as the panel is high
extern GraphicsLine* BarLine;        // every bar and the lit shift-up lights
extern GraphicsLine* BackLine;       // every gauge background and the unlit shift-up lights

// Through the middle of the panel rectangle.
extern Stroke PanelBackground;
// "L", "C" or "R" beside the steering value.
extern TextItem SteeringIndicator;
