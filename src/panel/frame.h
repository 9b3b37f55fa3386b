#pragma once
// One frame of the panel as a list of strokes and a list of texts, in the
// order the panel lays them down. Both ways of drawing take the same frame:
// the line drawers one stroke and one text after another in that order, the
// batched way all strokes first and then all texts.
#include <cstdint>

#include "panel/gauge_records.h"

// The line drawer a stroke belongs to; its width is the stroke's.
enum class Drawer : uint8_t { Panel, Bar, Back };

struct FrameStroke {
    Stroke stroke;
    Drawer drawer;
};

// The background, a back and a bar for each of fifteen gauges, and room for
// 64 shift-up lights; a frame with more lights is drawn in parts.
constexpr int32_t kFrameStrokes = 1 + 2 * 15 + 64;
// Sixteen readouts, fourteen labels and the steering indicator.
constexpr int32_t kFrameTexts = 16 + 14 + 1;

struct PanelFrame {
    FrameStroke strokes[kFrameStrokes];
    int32_t strokeCount;
    const TextItem* texts[kFrameTexts];
    // How many strokes come before each text in the order of drawing.
    int32_t strokesBefore[kFrameTexts];
    int32_t textCount;
};

// A place in a frame: the strokes and texts before it are drawn.
struct FramePosition {
    int32_t stroke;
    int32_t text;
};
