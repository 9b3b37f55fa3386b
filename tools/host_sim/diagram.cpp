/*
 * Collects the strokes and texts that the plugin reports during a frame, works out the panel's
 * layout from them and draws labelled dimension lines over the picture. RecordPluginDrawing fills
 * the two lists, DrawPanelDiagram reads them, and DiagramCrop hands out the rectangle that the
 * drawing left in crop. StartDiagramFrame has to come first in a frame, or the geometry of earlier
 * frames would mix with the new. Distances are inferred from stroke widths, end points and text
 * formats alone.
 */
#include "diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim_graphics.h"

namespace {

// The two points give the centre line; the band reaches width / 2 to either side of it.
struct DrawnStroke {
    float x0, y0, x1, y1, width;
};
struct DrawnText {
    RECT box;
    unsigned format;
    std::string text;
};

std::vector<DrawnStroke> strokes;
std::vector<DrawnText> texts;
// Set only when DrawPanelDiagram runs to its end, and not cleared per frame, so after an early
// return the last good rectangle still stands.
RECT crop = {0, 0, 0, 0};

constexpr D3DCOLOR Mark = D3DCOLOR_XRGB(255, 224, 64);
constexpr D3DCOLOR Guide = D3DCOLOR_ARGB(150, 255, 224, 64);
constexpr D3DCOLOR Shadow = D3DCOLOR_ARGB(220, 0, 0, 0);

// Returns the place just past the first occurrence of key, or null when it is absent. The result
// points into fields and lives only as long as that string.
const char* After(const char* fields, const char* key) {
    const char* at = std::strstr(fields, key);
    return at ? at + std::strlen(key) : nullptr;
}

// The 20-pixel-high box is centred on y. With DT_CENTER it is centred on x too, with DT_RIGHT it
// ends at x, and with DT_LEFT it starts there.
void Label(float x, float y, const char* text, DWORD align) {
    RECT box = {static_cast<LONG>(x) - 200, static_cast<LONG>(y) - 10, static_cast<LONG>(x) + 200,
                static_cast<LONG>(y) + 10};
    if (align == DT_RIGHT) box.left = static_cast<LONG>(x) - 400, box.right = static_cast<LONG>(x);
    if (align == DT_LEFT) box.left = static_cast<LONG>(x), box.right = static_cast<LONG>(x) + 400;
    DWORD format = align | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
    // The text is drawn nine times, one pixel around in each direction, to give a dark outline.
    // The marked copy must come last to lie on top.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            RECT shadow = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
            DrawHostTextInBox(shadow, text, HostTextStyle::Note, Shadow, format);
        }
    }
    DrawHostTextInBox(box, text, HostTextStyle::Note, Mark, format);
}

void Arrowhead(float x, float y, float dx, float dy) {
    // Points at (x, y), coming from the direction (dx, dy).
    float s = 6.0f, nx = -dy, ny = dx;
    // The first two corners coincide, so the quad is a triangle. A tip at (100, 50) with direction
    // (1, 0) has its base corners at (106, 53.3) and (106, 46.7).
    float tri[8] = {x, y, x, y, x + dx * s + nx * s * 0.55f, y + dy * s + ny * s * 0.55f,
                    x + dx * s - nx * s * 0.55f, y + dy * s - ny * s * 0.55f};
    FillQuad(tri, Mark);
}

// A measure between a and b along x at height y, or along y at x.
void MeasureX(float a, float b, float y) {
    FillBox(a, y - 0.75f, b - a, 1.5f, Mark);
    Arrowhead(a, y, 1, 0);
    Arrowhead(b, y, -1, 0);
}
void MeasureY(float a, float b, float x) {
    FillBox(x - 0.75f, a, 1.5f, b - a, Mark);
    Arrowhead(x, a, 0, 1);
    Arrowhead(x, b, 0, -1);
}
void GuideX(float x, float y0, float y1) { FillBox(x - 0.5f, std::min(y0, y1), 1.0f, std::fabs(y1 - y0), Guide); }
void GuideY(float y, float x0, float x1) { FillBox(std::min(x0, x1), y - 0.5f, std::fabs(x1 - x0), 1.0f, Guide); }

}  // namespace

void StartDiagramFrame() {
    strokes.clear();
    texts.clear();
}

// Sorts a report by its call name. The compared lengths, 13 and 18, take in the closing quote, so
// "DrawTextA" cannot pass for "Draw". Other calls, and reports with a missing or unreadable field,
// leave the lists as they were.
void RecordPluginDrawing(const char* fields) {
    if (std::strncmp(fields, "\"call\":\"Draw\"", 13) == 0) {
        DrawnStroke s = {};
        const char* points = After(fields, "\"points\":[[");
        const char* width = After(fields, "\"width\":");
        // Only the first two points are read; both pairs and the width must parse before the
        // stroke is kept.
        if (points && width && std::sscanf(points, "%f,%f],[%f,%f", &s.x0, &s.y0, &s.x1, &s.y1) == 4 &&
            std::sscanf(width, "%f", &s.width) == 1) {
            strokes.push_back(s);
        }
    } else if (std::strncmp(fields, "\"call\":\"DrawTextA\"", 18) == 0) {
        DrawnText t = {};
        const char* rect = After(fields, "\"rect\":[");
        const char* format = After(fields, "\"format\":");
        const char* text = After(fields, "\"text\":\"");
        if (rect && format && text &&
            std::sscanf(rect, "%ld,%ld,%ld,%ld", &t.box.left, &t.box.top, &t.box.right, &t.box.bottom) == 4 &&
            std::sscanf(format, "%u", &t.format) == 1) {
            // The text ends at the next quote, or is left empty when there is none.
            const char* end = std::strchr(text, '"');
            t.text.assign(text, end ? end : text);
            texts.push_back(t);
        }
    }
}

// Finds the panel, then the gauge rows and columns, then the text boxes, and only then draws.
// Nothing is drawn until the layout has been recognised, so an early return leaves the frame
// unmarked.
void DrawPanelDiagram() {
    if (strokes.empty()) return;
    // The background is the widest band; the gauges are the strokes of
    // gauge width that have a length.
    const DrawnStroke& panel = *std::max_element(strokes.begin(), strokes.end(),
                                                 [](const DrawnStroke& a, const DrawnStroke& b) {
                                                     return a.width < b.width;
                                                 });
    // The panel is one thick horizontal stroke: with y0 = 500 and width 200 it runs from 400 to
    // 600.
    float px0 = panel.x0, px1 = panel.x1, py0 = panel.y0 - panel.width / 2, py1 = panel.y0 + panel.width / 2;
    std::vector<DrawnStroke> gauges;
    // Strokes of no length, or running right to left, are passed over here.
    for (const DrawnStroke& s : strokes) {
        if (s.width < panel.width && s.x1 > s.x0) gauges.push_back(s);
    }
    if (gauges.empty()) return;
    // The first gauge's width stands for all rows in the measures below.
    float gw = gauges[0].width;
    float left0 = gauges[0].x0, right0 = gauges[0].x1;
    std::vector<float> rows, columns;
    for (const DrawnStroke& s : gauges) {
        if (std::find(rows.begin(), rows.end(), s.y0) == rows.end()) rows.push_back(s.y0);
        left0 = std::min(left0, s.x0);
    }
    std::sort(rows.begin(), rows.end());
    // Gauge length from a whole background of the first column.
    float length = 0;
    // A gauge's value stroke may be shorter than its background, so the longest stroke starting at
    // the left edge gives the full length.
    for (const DrawnStroke& s : gauges) {
        if (s.x0 == left0) length = std::max(length, s.x1 - s.x0);
    }
    right0 = left0 + length;
    // Digit fields: the right-aligned readout boxes; the first column's and the last's.
    float digitRight0 = 0, digitRightLast = 0, column1Left = px1;
    for (const DrawnText& t : texts) {
        // Text boxes have whole-pixel edges while strokes have fractions, hence the tolerance of
        // one pixel when matching a box to the gauge's end.
        if (t.format == (DT_RIGHT | DT_VCENTER) && t.box.left >= right0 - 1 && t.box.left <= right0 + 1) {
            digitRight0 = static_cast<float>(t.box.right);
        }
        if (t.format == (DT_RIGHT | DT_VCENTER)) digitRightLast = std::max(digitRightLast, float(t.box.right));
    }
    // The nearest stroke starting beyond the first column marks the next one. With a single column
    // the value stays at the panel's right edge.
    for (const DrawnStroke& s : gauges) {
        if (s.x0 > right0 + 1) column1Left = std::min(column1Left, s.x0);
    }
    // The steering indicator is the one left-aligned text; its digit field is
    // the readout box on the same line.
    const DrawnText* indicator = nullptr;
    const DrawnText* steering = nullptr;
    for (const DrawnText& t : texts) {
        if (t.format == (DT_LEFT | DT_VCENTER)) indicator = &t;
    }
    if (indicator) {
        for (const DrawnText& t : texts) {
            if (t.format == (DT_RIGHT | DT_VCENTER) && t.box.top == indicator->box.top) steering = &t;
        }
    }
    // The measures on the left index rows up to 5, so fewer than six distinct rows cannot be
    // marked; a zero digitRight0 means that no readout box adjoins the first column.
    if (rows.size() < 6 || digitRight0 == 0) return;

    // Above the panel: margin left, gauge length and digit width of the first column.
    float above = py0 - 16;
    // Guides overshoot the measure line by 6 pixels, so that the arrowheads end on a visible line.
    GuideX(px0, py0, above - 6);
    GuideX(left0, rows[0] - gw / 2, above - 6);
    GuideX(right0, rows[0] - gw / 2, above - 6);
    GuideX(digitRight0, rows[0] - gw / 2, above - 6);
    MeasureX(px0, left0, above);
    MeasureX(left0, right0, above);
    MeasureX(right0, digitRight0, above);
    Label((px0 + left0) / 2, above - 16, "MarginLeft", DT_CENTER);
    Label((left0 + right0) / 2, above - 16, "GaugeLength", DT_CENTER);
    Label((right0 + digitRight0) / 2, above - 16, "DigitWidth", DT_CENTER);

    // Left of the panel: margin top, gauge width, gauge skip, margin bottom.
    float side = px0 - 16;
    // Rows hold centre lines; a row at 100 with gauge width 20 has its top at 90 and its bottom at
    // 110.
    auto top = [&](size_t r) { return rows[r] - gw / 2; };
    auto bottom = [&](size_t r) { return rows[r] + gw / 2; };
    const size_t last = rows.size() - 1;
    GuideY(py0, px0, side - 6);
    GuideY(top(0), left0, side - 6);
    GuideY(top(2), left0, side - 6);
    GuideY(bottom(2), left0, side - 6);
    GuideY(bottom(4), left0, side - 6);
    GuideY(top(5), left0, side - 6);
    GuideY(bottom(last), left0, side - 6);
    GuideY(py1, px0, side - 6);
    MeasureY(py0, top(0), side);
    // The third row shows the gauge width, and the gap between the fifth and sixth rows shows the
    // skip.
    MeasureY(top(2), bottom(2), side);
    MeasureY(bottom(4), top(5), side);
    MeasureY(bottom(last), py1, side);
    Label(side - 10, (py0 + top(0)) / 2, "MarginTop", DT_RIGHT);
    Label(side - 10, rows[2], "GaugeWidth", DT_RIGHT);
    Label(side - 10, (bottom(4) + top(5)) / 2, "GaugeSkip", DT_RIGHT);
    Label(side - 10, (bottom(last) + py1) / 2, "MarginBottom", DT_RIGHT);

    // Below the panel: intervening space, indicator offset, margin right.
    float below = py1 + 16;
    GuideX(digitRight0, rows[last], below + 6);
    GuideX(column1Left, rows[last], below + 6);
    MeasureX(digitRight0, column1Left, below);
    Label((digitRight0 + column1Left) / 2, below + 16, "InterveningSpace", DT_CENTER);
    GuideX(digitRightLast, rows[last], below + 6);
    GuideX(px1, py1, below + 6);
    MeasureX(digitRightLast, px1, below);
    Label(px1 + 10, below, "MarginRight", DT_LEFT);
    // This measure sits 30 pixels below the others so that its line and label clear theirs; it is
    // left out when either box was not found.
    if (indicator && steering) {
        float a = static_cast<float>(indicator->box.left), b = static_cast<float>(steering->box.right);
        float y = static_cast<float>(indicator->box.bottom) + 4;
        GuideX(a, static_cast<float>(indicator->box.top), below + 30);
        GuideX(b, static_cast<float>(indicator->box.top), below + 30);
        MeasureX(a, b, below + 30);
        Label((a + b) / 2, below + 46, "IndicatorOffset", DT_CENTER);
        (void)y;
    }
    // The margins leave room for the labels: the lowest one is centred at py1 + 62 and reaches py1
    // + 72, inside the 76 allowed. The limits keep the rectangle on the screen.
    crop.left = std::max(0L, static_cast<LONG>(px0) - 150);
    crop.top = std::max(0L, static_cast<LONG>(py0) - 60);
    crop.right = std::min(static_cast<LONG>(ScreenWidth()), static_cast<LONG>(px1) + 140);
    crop.bottom = std::min(static_cast<LONG>(ScreenHeight()), static_cast<LONG>(py1) + 76);
}

// Falls back to the whole screen while no diagram has been completed, or when clamping left an
// empty rectangle.
RECT DiagramCrop() {
    if (crop.right <= crop.left || crop.bottom <= crop.top) return RECT{0, 0, ScreenWidth(), ScreenHeight()};
    return crop;
}
