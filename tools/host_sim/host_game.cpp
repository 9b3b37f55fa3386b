/*
 * Plays the host's side of the game-services object: a table of member functions that trace each
 * call and then draw, change the page state or store a request. The setters leave origin, text
 * style and colour in page, and later drawing calls read them, so the order of calls decides how
 * things look. Notices and stage requests outlast the call: DrawHostNotice counts the notice down
 * frame by frame, and TakeStageRequest hands a request over once.
 */
#include "host_game.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sim_graphics.h"
#include "sim_trace.h"
#include "thiscall.h"

namespace {

// The host's menu palette, chosen by SetMenuColour 1 to 4.
const D3DCOLOR MenuColours[5] = {
    D3DCOLOR_XRGB(255, 255, 255),  // (unused)
    D3DCOLOR_XRGB(120, 132, 150),  // 1: dividers
    D3DCOLOR_XRGB(228, 186, 64),   // 2: host items
    D3DCOLOR_XRGB(232, 236, 242),  // 3: item texts
    D3DCOLOR_XRGB(255, 200, 40),   // 4: titles
};

struct PageStyle {
    float originX, originY;
    int textStyle;
    D3DCOLOR colour;
};

// Shared by all the page functions below; the colour starts as that of item texts.
PageStyle page = {0, 0, 0, MenuColours[3]};
StageRequest stageRequest = {};
bool stageRequested = false;

struct Notice {
    char text[256];
    D3DCOLOR colour;
    float x, y;
    int framesLeft;
};
Notice notice = {};

// Clamps each channel to 0 to 255 and rounds to nearest, so 0.5 gives 128. The negated test also
// sends a NaN to 0, which a plain v <= 0 would let through to the cast.
D3DCOLOR FromFloats(float r, float g, float b, float a) {
    auto c = [](float v) {
        if (!(v > 0.0f)) return 0u;
        if (v >= 1.0f) return 255u;
        return static_cast<unsigned>(v * 255.0f + 0.5f);
    };
    return D3DCOLOR_ARGB(c(a), c(r), c(g), c(b));
}

// Page units to pixels, for positions only. With origin 100, x = 50 and a 1080-line screen, the
// scale is 1.40625 and the result 210.9; widths and heights must be scaled without the origin.
float Sx(float x) { return (page.originX + x) * MenuScale(); }
float Sy(float y) { return (page.originY + y) * MenuScale(); }

// The host's table, slot by slot.
void HOST_THISCALL BeginStage(HostGameObject*, int32_t mapId, int32_t carSlot, int32_t weather, int32_t tyre,
                              int32_t last) {
    TraceEvent("host", "\"call\":\"BeginStage\",\"args\":[%d,%d,%d,%d,%d]", mapId, carSlot, weather, tyre, last);
    // A second call before the request is taken replaces the first.
    stageRequest = {mapId, carSlot, weather, tyre, last};
    stageRequested = true;
}

// Replaces any notice still showing. The current colour is copied too, so later colour changes do
// not affect it; text beyond 255 characters is cut, and null becomes an empty text.
void HOST_THISCALL ShowNotice(HostGameObject*, const char* text, float a, float b, float c) {
    TraceEvent("host", "\"call\":\"ShowNotice\",\"args\":[%s,%.9g,%.9g,%.9g],\"colour\":\"0x%08lX\"",
               Json(text).c_str(), a, b, c, page.colour);
    // The text lives only during the call.
    std::snprintf(notice.text, sizeof notice.text, "%s", text ? text : "");
    notice.colour = page.colour;
    notice.x = a;
    notice.y = b;
    // The last argument is a number of frames, with any fraction dropped: 90.7 lasts 90.
    notice.framesLeft = static_cast<int>(c);
}

void HOST_THISCALL DrawTextAt(HostGameObject*, float x, float y, const char* text) {
    TraceEvent("host", "\"call\":\"DrawTextAt\",\"args\":[%.9g,%.9g,%s],\"style\":%d,\"colour\":\"0x%08lX\"", x, y,
               Json(text).c_str(), page.textStyle, page.colour);
    // Any style other than 0 selects the large text.
    DrawHostText(Sx(x), Sy(y), text, page.textStyle ? HostTextStyle::Large : HostTextStyle::Small, page.colour);
}

void HOST_THISCALL DrawHostItem(HostGameObject*, int32_t element, float x, float y) {
    TraceEvent("host", "\"call\":\"DrawHostItem\",\"args\":[%d,%.9g,%.9g]", element, x, y);
    // The host's emblem for an element: a framed plate with its number.
    float s = MenuScale();
    DrawFrameOutline(Sx(x), Sy(y), 150 * s, 90 * s, 2 * s, page.colour);
    FillBox(Sx(x) + 6 * s, Sy(y) + 6 * s, 138 * s, 78 * s, D3DCOLOR_ARGB(70, 228, 186, 64));
    char label[32];
    std::snprintf(label, sizeof label, "item %d", element);
    DrawHostText(Sx(x) + 14 * s, Sy(y) + 34 * s, label, HostTextStyle::Small, page.colour);
}

void HOST_THISCALL FillBoxAt(HostGameObject*, float x, float y, float width, float height) {
    TraceEvent("host", "\"call\":\"FillBox\",\"args\":[%.9g,%.9g,%.9g,%.9g],\"colour\":\"0x%08lX\"", x, y, width,
               height, page.colour);
    FillBox(Sx(x), Sy(y), width * MenuScale(), height * MenuScale(), page.colour);
}

void HOST_THISCALL SetPageArea(HostGameObject*, float x, float y, float width, float height) {
    TraceEvent("host", "\"call\":\"SetPageArea\",\"args\":[%.9g,%.9g,%.9g,%.9g]", x, y, width, height);
    // The page's panel; what follows is placed inside it.
    page.originX = x;
    // The new origin is absolute, so successive areas do not add up. The panel below is therefore
    // placed with x * s: Sx(x) would count the origin twice.
    page.originY = y;
    // An area without a positive size still moves the origin but draws no panel.
    if (width > 0 && height > 0) {
        float s = MenuScale();
        FillBox(x * s, y * s, width * s, height * s, D3DCOLOR_ARGB(150, 8, 14, 30));
        DrawFrameOutline(x * s, y * s, width * s, height * s, 1, D3DCOLOR_ARGB(200, 120, 132, 150));
    }
}

void HOST_THISCALL DrawSelectionBar(HostGameObject*, float x, float y, float width, float height) {
    TraceEvent("host", "\"call\":\"DrawSelectionBar\",\"args\":[%.9g,%.9g,%.9g,%.9g]", x, y, width, height);
    float s = MenuScale();
    FillGradient(Sx(x), Sy(y), width * s, height * s, D3DCOLOR_ARGB(210, 176, 40, 32), D3DCOLOR_ARGB(210, 120, 20, 16));
}

// Slots 7 to 9 are the host's own; the plugin has no business calling them.
void HOST_THISCALL Unused7(HostGameObject*) { TraceEvent("host", "\"call\":\"Slot7\""); }
void HOST_THISCALL Unused8(HostGameObject*) { TraceEvent("host", "\"call\":\"Slot8\""); }
void HOST_THISCALL Unused9(HostGameObject*) { TraceEvent("host", "\"call\":\"Slot9\""); }

void HOST_THISCALL SetTextStyle(HostGameObject*, int32_t style) {
    TraceEvent("host", "\"call\":\"SetTextStyle\",\"args\":[%d]", style);
    page.textStyle = style;
}

void HOST_THISCALL SetMenuColour(HostGameObject*, int32_t colour) {
    TraceEvent("host", "\"call\":\"SetMenuColour\",\"args\":[%d]", colour);
    // A number outside the palette leaves the colour as it was.
    if (colour >= 1 && colour <= 4) page.colour = MenuColours[colour];
}

void HOST_THISCALL SetColour(HostGameObject*, float r, float g, float b, float a) {
    TraceEvent("host", "\"call\":\"SetColour\",\"args\":[%.9g,%.9g,%.9g,%.9g]", r, g, b, a);
    page.colour = FromFloats(r, g, b, a);
}

// Deduces each function's own signature, so one helper serves them all. The cast drops the calling
// convention, and a caller must use thiscall with the arguments of that slot.
template <typename Function>
void* Entry(Function* function) {
    return reinterpret_cast<void*>(function);
}

// The position in this list is the slot number the plugin calls by, so entries must not be moved,
// removed or inserted.
void* const HostGameTable[13] = {
    Entry(BeginStage),   Entry(ShowNotice),       Entry(DrawTextAt),   Entry(DrawHostItem), Entry(FillBoxAt),
    Entry(SetPageArea),  Entry(DrawSelectionBar), Entry(Unused7),      Entry(Unused8),      Entry(Unused9),
    Entry(SetTextStyle), Entry(SetMenuColour),    Entry(SetColour),
};

HostGameObject hostGame = {HostGameTable};

}  // namespace

HostGameObject* HostGameServices() { return &hostGame; }

// Only the origin goes back to zero; text style and colour keep their last values.
void StartHostPageFrame() {
    page.originX = 0;
    page.originY = 0;
}

// Counts down before drawing, so a notice of 3 frames is drawn exactly 3 times. It is placed from
// the screen's corner, whatever the page origin.
void DrawHostNotice() {
    if (notice.framesLeft <= 0) return;
    --notice.framesLeft;
    float s = MenuScale();
    // An estimate of 11 units a character plus 20 on either side: five characters give a plate 95
    // wide.
    float width = static_cast<float>(std::strlen(notice.text)) * 11.0f + 40.0f;
    FillBox(notice.x * s, notice.y * s, width * s, 34 * s, D3DCOLOR_ARGB(170, 0, 0, 0));
    DrawHostText((notice.x + 20) * s, (notice.y + 6) * s, notice.text, HostTextStyle::Large, notice.colour);
}

// Returns true once per stored request and clears the flag; otherwise request is left untouched.
bool TakeStageRequest(StageRequest& request) {
    if (!stageRequested) return false;
    request = stageRequest;
    stageRequested = false;
    return true;
}

float MenuScale() { return ScreenHeight() / 768.0f; }
