#pragma once
// The batched way's frame: the panel's strokes and texts collected in the
// order the panel lays them down, to be drawn at the frame's end, all strokes
// first and then all texts. Only the batched way (batched_frame.cpp) holds one.
#include <cstdint>

#include "panel/device_objects.h"
#include "panel/gauge_records.h"

struct FrameStroke {
    Stroke stroke;
    LineRole role;  // the drawer it belongs to, whose width is the stroke's
};

// Room for this many shift-up lights; a frame with more is drawn in parts.
constexpr int32_t FrameLights = 64;
// The background, a back and a bar for each gauge that has them, and the
// lights.
constexpr int32_t FrameStrokes = 1 + 2 * GaugesWhere(DrawsBackAndBar) + FrameLights;
// Every gauge's readout, the labels and the side indicator.
constexpr int32_t FrameTexts = GaugeCount + GaugesWhere(DrawsLabel) + GaugesWhere(HasSideIndicator);

struct PanelFrame {
    FrameStroke strokes[FrameStrokes];
    int32_t strokeCount;
    const TextItem* texts[FrameTexts];
    int32_t textCount;
    // A part of the frame could not be drawn: the rest of it is dropped.
    bool abandoned;
};
