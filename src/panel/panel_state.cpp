#include "panel/panel_state.h"

GraphicsDevice* PanelDevice = nullptr;
GraphicsFont* PanelFont = nullptr;
GraphicsLine* PanelLine = nullptr;
GraphicsLine* BarLine = nullptr;
GraphicsLine* BackLine = nullptr;

Stroke PanelBackground = {};
TextItem SteeringIndicator = {};

GaugeSlot GaugeSlots[GaugeCount] = {};
