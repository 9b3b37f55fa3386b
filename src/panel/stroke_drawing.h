#pragma once
// The per-stroke way of drawing a frame, the one every device starts with:
// each stroke a Begin, Draw, End of its own on its line drawer and each text
// a DrawTextA without a sprite, as the panel lays them down. Where the line
// drawers do not draw, each stroke and text goes to the batched way
// (batched_frame.h) instead. These two stay inline, so that the frame that
// draws as it goes pays no call and no copy for the batched way it does not
// take.
#include "panel/batched_frame.h"
#include "panel/gauge_records.h"
#include "panel/panel_state.h"
#include "platform/graphics.h"
#include "platform/result.h"

// Each stroke and each text of the frame, in the order of drawing. A text is
// drawn as it reads when it is drawn, which for the batched way is at the
// frame's end.
inline void DrawFrameStroke(LineRole role, const Stroke& stroke) {
    if (!panel.batched.active) {
        GraphicsLine* const line = LineFor(role);
        const Point2 points[2] = {stroke.from, stroke.to};
        // Draw's result alone decides: a drawer that cannot begin or end fails
        // its Draw too, and the frame has nothing else to do about it.
        BeginLine(line);
        const int32_t drawn = DrawLine(line, points, 2, stroke.colour);
        EndLine(line);
        // The failed stroke is the batched way's first.
        if (!Failed(drawn) || !AfterFailedDraw(drawn)) return;
    }
    CollectStroke(role, stroke);
}

inline void DrawFrameText(const TextItem& item) {
    if (!panel.batched.active) {
        // A text that is not drawn has no other way on this frame, and the
        // frame may neither log nor show a box: its height is not needed.
        DrawFontText(panel.objects.font, item.text, -1, item.box, item.format, item.colour);
        return;
    }
    CollectText(item);
}
