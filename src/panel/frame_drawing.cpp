// The last step of a frame. Where the line drawers draw, each stroke is a
// Begin, Draw, End of its own on its drawer and each text a DrawTextA without
// a sprite, in the frame's order. Once a drawer's Draw fails (a D3DX whose
// lines are not implemented), the rest of that frame and every later frame on
// the device are drawn batched: every stroke as a band of two triangles in
// one draw call, then every text through one sprite, inside one saved and
// restored block of device state. Nothing here allocates.
#include "panel/frame_drawing.h"

#include <cmath>

#include "panel/panel_state.h"
#include "platform/batched_graphics.h"
#include "platform/graphics.h"
#include "platform/result.h"

namespace {

constexpr uint32_t kBandVertices = 6;  // two triangles
BandVertex bandVertices[kBandVertices * kFrameStrokes];

GraphicsLine* LineOf(Drawer drawer) {
    switch (drawer) {
        case Drawer::Panel:
            return panel.PanelLine;
        case Drawer::Bar:
            return panel.BarLine;
        case Drawer::Back:
            break;
    }
    return panel.BackLine;
}

float WidthOf(Drawer drawer) {
    switch (drawer) {
        case Drawer::Panel:
            return panel.panelLineWidth;
        case Drawer::Bar:
            return panel.barLineWidth;
        case Drawer::Back:
            break;
    }
    return panel.backLineWidth;
}

// False when the drawer failed to draw the stroke.
bool DrawWithLine(const FrameStroke& item) {
    const Point2 points[2] = {item.stroke.from, item.stroke.to};
    GraphicsLine* line = LineOf(item.drawer);
    BeginLine(line);
    const bool drawn = !Failed(DrawLine(line, points, 2, item.stroke.colour));
    EndLine(line);
    return drawn;
}

// From at on, in the frame's order, so that each text lies over the strokes
// before it. Returns false at the first failed Draw when told to stop there,
// with at on that stroke; true once all is drawn.
bool DrawWithLineDrawers(const PanelFrame& frame, FramePosition& at, bool stopAtFailure) {
    for (;;) {
        const bool textsLeft = at.text < frame.textCount;
        const int32_t strokesFirst = textsLeft ? frame.strokesBefore[at.text] : frame.strokeCount;
        for (; at.stroke < strokesFirst; ++at.stroke) {
            if (!DrawWithLine(frame.strokes[at.stroke]) && stopAtFailure) return false;
        }
        if (!textsLeft) return true;
        const TextItem& item = *frame.texts[at.text++];
        DrawFontText(panel.PanelFont, item.text, -1, item.box, item.format, item.colour);
    }
}

// The sprite and the saved state, made once for the device. When either
// cannot be made the device keeps drawing with its line drawers.
bool TakeUpBatchedDrawing() {
    BatchedDrawing& batched = panel.batched;
    if (Failed(CreateTextSprite(panel.PanelDevice, &batched.sprite)) ||
        Failed(CreateSavedState(panel.PanelDevice, &batched.savedState))) {
        ReleaseSprite(batched.sprite);
        ReleaseSavedState(batched.savedState);
        batched = {};
        batched.unavailable = true;
        return false;
    }
    batched.active = true;
    return true;
}

// A band of the drawer's width centred on the segment, as a line drawer
// draws it. A segment of no length has no direction to be widened across and
// gives no band.
uint32_t LayBand(const FrameStroke& item, BandVertex* v) {
    const Point2 a = item.stroke.from;
    const Point2 b = item.stroke.to;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) return 0;
    const float half = WidthOf(item.drawer) * 0.5f;
    const float nx = -dy / length * half;
    const float ny = dx / length * half;
    const uint32_t colour = item.stroke.colour;
    const BandVertex fromLeft = {a.x + nx, a.y + ny, 0.0f, 1.0f, colour};
    const BandVertex toLeft = {b.x + nx, b.y + ny, 0.0f, 1.0f, colour};
    const BandVertex fromRight = {a.x - nx, a.y - ny, 0.0f, 1.0f, colour};
    const BandVertex toRight = {b.x - nx, b.y - ny, 0.0f, 1.0f, colour};
    v[0] = fromLeft;
    v[1] = toLeft;
    v[2] = fromRight;
    v[3] = fromRight;
    v[4] = toLeft;
    v[5] = toRight;
    return kBandVertices;
}

void DrawBatched(const PanelFrame& frame, FramePosition from) {
    BatchedDrawing& batched = panel.batched;
    // Without a block to restore from, the host's states are left alone.
    if (!batched.savedState) return;
    if (!batched.stateSaved) {
        if (Failed(CaptureSavedState(batched.savedState))) return;
        batched.stateSaved = true;
    }

    // Every stroke in one call
    uint32_t count = 0;
    for (int32_t i = from.stroke; i < frame.strokeCount; ++i) count += LayBand(frame.strokes[i], &bandVertices[count]);
    DrawBands(panel.PanelDevice, bandVertices, count);

    // Every text through the sprite, over the strokes
    if (from.text >= frame.textCount || Failed(BeginSpriteBatch(batched.sprite))) return;
    for (int32_t i = from.text; i < frame.textCount; ++i) {
        const TextItem& item = *frame.texts[i];
        DrawSpriteText(panel.PanelFont, batched.sprite, item.text, -1, item.box, item.format, item.colour);
    }
    EndSpriteBatch(batched.sprite);
}

}  // namespace

void DrawFrame(PanelFrame& frame) {
    BatchedDrawing& batched = panel.batched;
    FramePosition at = {0, 0};
    if (batched.active) {
        DrawBatched(frame, at);
    } else if (!DrawWithLineDrawers(frame, at, !batched.unavailable)) {
        // The failed stroke and the rest of the frame go the other way; when
        // that way cannot be had, the lines go on past the failed stroke.
        if (TakeUpBatchedDrawing()) {
            DrawBatched(frame, at);
        } else {
            ++at.stroke;
            DrawWithLineDrawers(frame, at, false);
        }
    }
    frame.strokeCount = 0;
    frame.textCount = 0;
}

void FinishFrame() {
    BatchedDrawing& batched = panel.batched;
    if (!batched.stateSaved) return;
    RestoreSavedState(batched.savedState);
    batched.stateSaved = false;
}
