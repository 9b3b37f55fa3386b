#pragma once
// The batched way of drawing a frame, taken for good by a device whose line
// drawers cannot draw (batched_frame.cpp tells how it draws). The per-stroke
// way (stroke_drawing.h) hands it each stroke and text once it is taken.
#include <cstdint>

#include "panel/device_objects.h"
#include "panel/gauge_records.h"

// The stroke or text joins the frame drawn at its end.
void CollectStroke(LineRole role, const Stroke& stroke);
void CollectText(const TextItem& item);

// After a failed Draw: whether the device now draws batched, for good. It
// does when the drawer says it cannot draw, or when Draws have failed in
// FramesOfFailedDraws frames in a row; a failure that passes costs the
// strokes it failed on and nothing more.
constexpr int32_t FramesOfFailedDraws = 5;
bool AfterFailedDraw(int32_t result);

// After the frame's last stroke and text: the batched way draws what it
// collected and gives the device its saved state back.
void FinishFrame();
