// The batched way of drawing a frame. Once a line drawer's Draw says it cannot
// draw (a D3DX whose lines are not implemented), or Draws keep failing frame
// after frame, the rest of that frame and every later frame on the device are
// collected, then drawn: every stroke as a band of two triangles in one draw
// call and every text through one sprite, inside one saved and restored block
// of device state. Nothing here allocates.
#include "panel/batched_frame.h"

#include <cmath>

#include "panel/batched_frame_list.h"
#include "panel/panel_state.h"
#include "platform/batched_graphics.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/result.h"

namespace {

constexpr uint32_t BandVertices = 6;  // two triangles
// The batched frame so far, and its strokes as bands; rewritten every frame.
PanelFrame frame;
BandVertex bandVertices[BandVertices * FrameStrokes];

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
    const float half = WidthFor(item.role) * 0.5f;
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
    return BandVertices;
}

// The strokes and texts collected so far, drawn and forgotten. A part that
// could not be drawn whole ends the frame: what it collects after that is
// dropped, and the saved state still comes back at the frame's end.
void DrawBatched() {
    BatchedDrawing& batched = panel.batched;
    const PanelDeviceObjects& objects = panel.objects;
    const int32_t strokes = frame.strokeCount;
    const int32_t texts = frame.textCount;
    frame.strokeCount = 0;
    frame.textCount = 0;
    // Without a block to restore from, the host's states are left alone.
    if (!objects.savedState) return;
    if (!batched.stateSaved) {
        if (Failed(CaptureSavedState(objects.savedState))) return;
        batched.stateSaved = true;
    }

    // Every stroke in one call
    uint32_t count = 0;
    for (int32_t i = 0; i < strokes; ++i) count += LayBand(frame.strokes[i], &bandVertices[count]);
    if (Failed(DrawBands(panel.PanelDevice, bandVertices, count))) {
        frame.abandoned = true;
        return;
    }

    // Every text through the sprite, over the strokes
    if (texts == 0 || Failed(BeginSpriteBatch(objects.sprite))) return;
    // A text that is not drawn costs itself only: the batch's End tells
    // whether the sprite drew at all.
    for (int32_t i = 0; i < texts; ++i) {
        const TextItem& item = *frame.texts[i];
        DrawSpriteText(objects.font, objects.sprite, item.text, -1, item.box, item.format, item.colour);
    }
    if (Failed(EndSpriteBatch(objects.sprite))) frame.abandoned = true;
}

// The sprite and the saved state, made once for the device. When either
// cannot be made the device keeps drawing with its line drawers, and they are
// not asked for again.
bool TakeUpBatchedDrawing(int32_t result) {
    BatchedDrawing& batched = panel.batched;
    if (batched.unavailable) return false;
    if (Failed(CreateBatchedObjects(panel.PanelDevice, panel.objects))) {
        batched = {};
        batched.unavailable = true;
        LogLine("A D3DX line drawer cannot draw, and the batched way cannot be set up: no strokes are drawn.");
        return false;
    }
    batched.active = true;
    if (result == LineDrawNotImplemented) {
        LogLine("Panel drawing path: batched, one draw call and one sprite (a D3DX line drawer cannot draw).");
    } else {
        LogLine("Panel drawing path: batched, one draw call and one sprite (D3DX line drawers failed to draw in %d "
                "frames in a row, last with 0x%08X).",
                FramesOfFailedDraws, static_cast<unsigned>(result));
    }
    return true;
}

}  // namespace

bool AfterFailedDraw(int32_t result) {
    BatchedDrawing& batched = panel.batched;
    batched.drawFailedThisFrame = true;
    const bool cannotDraw = result == LineDrawNotImplemented;
    const bool persists = batched.framesOfFailedDraws + 1 >= FramesOfFailedDraws;
    if (!cannotDraw && !persists) return false;
    return TakeUpBatchedDrawing(result);
}

void CollectStroke(LineRole role, const Stroke& stroke) {
    // A frame with more shift-up lights than there is room for is drawn in
    // parts, in the same order.
    if (frame.strokeCount == FrameStrokes) DrawBatched();
    if (frame.abandoned) return;
    frame.strokes[frame.strokeCount++] = {stroke, role};
}

void CollectText(const TextItem& item) {
    if (frame.textCount == FrameTexts) DrawBatched();
    if (frame.abandoned) return;
    frame.texts[frame.textCount++] = &item;
}

void FinishFrame() {
    BatchedDrawing& batched = panel.batched;
    // Frames in a row with a failed Draw; a frame that drew them all ends the row.
    if (batched.drawFailedThisFrame) {
        if (batched.framesOfFailedDraws < FramesOfFailedDraws) ++batched.framesOfFailedDraws;
    } else {
        batched.framesOfFailedDraws = 0;
    }
    batched.drawFailedThisFrame = false;
    if (!batched.active) return;
    if (!frame.abandoned) DrawBatched();
    frame.abandoned = false;
    if (!batched.stateSaved) return;
    // Nothing else can give the host its states back: the next frame captures
    // them afresh whatever this comes to.
    RestoreSavedState(panel.objects.savedState);
    batched.stateSaved = false;
}
