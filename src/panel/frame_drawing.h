#pragma once
// The last step of a frame: drawing its strokes and texts, through the line
// drawers where they draw, batched where they do not. Where the line drawers
// draw, each stroke is a Begin, Draw, End of its own on its drawer and each
// text a DrawTextA without a sprite, as the panel lays them down; these two
// stay inline, so that the frame that draws as it goes pays no call and no
// copy for the batched way it does not take.
#include "panel/frame.h"
#include "panel/gauge_records.h"
#include "panel/panel_state.h"
#include "platform/graphics.h"
#include "platform/result.h"

// The batched way: the stroke or text joins the frame drawn at its end.
void CollectStroke(GraphicsLine* line, const Stroke& stroke);
void CollectText(const TextItem& item);
// After a failed Draw: whether the device now draws batched, for good. It
// does when the drawer says it cannot draw, or when Draws have failed in
// kFramesOfFailedDraws frames in a row; a failure that passes costs the
// strokes it failed on and nothing more.
constexpr int32_t kFramesOfFailedDraws = 5;
bool AfterFailedDraw(int32_t result);

// Each stroke and each text of the frame, in the order of drawing. A text is
// drawn as it reads when it is drawn, which for the batched way is at the
// frame's end.
inline void DrawFrameStroke(GraphicsLine* line, const Stroke& stroke) {
    if (!panel.batched.active) {
        const Point2 points[2] = {stroke.from, stroke.to};
        BeginLine(line);
        const int32_t drawn = DrawLine(line, points, 2, stroke.colour);
        EndLine(line);
        // The failed stroke is the batched way's first.
        if (!Failed(drawn) || !AfterFailedDraw(drawn)) return;
    }
    CollectStroke(line, stroke);
}

inline void DrawFrameText(const TextItem& item) {
    if (!panel.batched.active) {
        DrawFontText(panel.PanelFont, item.text, -1, item.box, item.format, item.colour);
        return;
    }
    CollectText(item);
}

// After the frame's last stroke and text: the batched way draws what it
// collected and gives the device its saved state back.
void FinishFrame();
