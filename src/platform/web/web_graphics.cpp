// The panel's graphics services on the editor's platform: every stroke and
// text is recorded in the order of drawing, with the drawer's width, for a
// canvas to draw. Line drawers refuse a width of 0 or less, as D3DX does;
// nothing else fails, so the batched way of drawing is never taken.
#include <cstdio>

#include "platform/batched_graphics.h"
#include "platform/graphics.h"
#include "platform/result.h"
#include "platform/web/web_platform.h"

namespace web_platform {
namespace {

// D3DERR_INVALIDCALL, what D3DX answers a call it refuses.
constexpr int32_t InvalidCall = static_cast<int32_t>(0x8876086Cu);

// Objects are numbered from 1 in the order they are made; a line drawer's
// number indexes its width.
std::vector<float> objectWidths;

void* MakeObject() {
    objectWidths.push_back(0.0f);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(objectWidths.size()));
}

float* WidthOf(const GraphicsLine* line) {
    const uintptr_t number = reinterpret_cast<uintptr_t>(line);
    if (number < 1 || number > objectWidths.size()) return nullptr;
    return &objectWidths[number - 1];
}

}  // namespace

void ResetGraphics() {
    objectWidths.clear();
    records.strokes.clear();
    records.texts.clear();
    records.font = {};
    records.refused = {};
}

}  // namespace web_platform

using namespace web_platform;

int32_t CreateLineDrawer(GraphicsDevice* device, GraphicsLine** line) {
    *line = device ? static_cast<GraphicsLine*>(MakeObject()) : nullptr;
    return device ? 0 : InvalidCall;
}

int32_t CreatePanelFont(GraphicsDevice* device, const FontDescription& description, GraphicsFont** font) {
    *font = nullptr;
    if (!device) return InvalidCall;
    *font = static_cast<GraphicsFont*>(MakeObject());
    FontRecord& record = records.font;
    record.made = true;
    record.height = description.height;
    record.weight = description.weight;
    record.pitchAndFamily = description.pitchAndFamily;
    char face[32];
    std::snprintf(face, sizeof face, "%s", description.faceName ? description.faceName : "");
    record.faceName = face;
    return 0;
}

int32_t SetLineWidth(GraphicsLine* line, float width) {
    float* kept = WidthOf(line);
    if (!kept || !(width > 0)) {
        records.refused = {true, line, width};
        return InvalidCall;
    }
    *kept = width;
    return 0;
}

int32_t BeginLine(GraphicsLine*) { return 0; }

int32_t DrawLine(GraphicsLine* line, const Point2* points, uint32_t count, uint32_t colour) {
    const float* width = WidthOf(line);
    if (!width || count < 2) return InvalidCall;
    records.strokes.push_back({points[0], points[1], *width, colour});
    return 0;
}

int32_t EndLine(GraphicsLine*) { return 0; }

int32_t DrawFontText(GraphicsFont* font, const char* text, int32_t count, const PixelBox& box, uint32_t format,
                     uint32_t colour) {
    if (!font || !text) return 0;
    DrawnText drawn = {};
    const int length = count < 0 || count >= DrawnTextSize ? DrawnTextSize - 1 : count;
    std::snprintf(drawn.text, sizeof drawn.text, "%.*s", length, text);
    drawn.box = box;
    drawn.format = format;
    drawn.colour = colour;
    records.texts.push_back(drawn);
    return box.bottom - box.top;
}

void ReleaseFont(GraphicsFont*) {}
void ReleaseLine(GraphicsLine*) {}

// The batched way is for a D3DX whose line drawers cannot draw; these draw.
int32_t CreateTextSprite(GraphicsDevice*, GraphicsSprite** sprite) {
    *sprite = nullptr;
    return E_FAIL;
}
int32_t CreateSavedState(GraphicsDevice*, GraphicsStateBlock** state) {
    *state = nullptr;
    return E_FAIL;
}
int32_t CaptureSavedState(GraphicsStateBlock*) { return E_FAIL; }
int32_t RestoreSavedState(GraphicsStateBlock*) { return E_FAIL; }
int32_t DrawBands(GraphicsDevice*, const BandVertex*, uint32_t) { return E_FAIL; }
int32_t BeginSpriteBatch(GraphicsSprite*) { return E_FAIL; }
int32_t EndSpriteBatch(GraphicsSprite*) { return E_FAIL; }
int32_t DrawSpriteText(GraphicsFont*, GraphicsSprite*, const char*, int32_t, const PixelBox&, uint32_t, uint32_t) {
    return 0;
}
int32_t FontDeviceLost(GraphicsFont*) { return 0; }
int32_t FontDeviceReset(GraphicsFont*) { return 0; }
int32_t LineDeviceLost(GraphicsLine*) { return 0; }
int32_t LineDeviceReset(GraphicsLine*) { return 0; }
int32_t SpriteDeviceLost(GraphicsSprite*) { return 0; }
int32_t SpriteDeviceReset(GraphicsSprite*) { return 0; }
void ReleaseSprite(GraphicsSprite*) {}
void ReleaseSavedState(GraphicsStateBlock*) {}

// The picked screen, as wide as a 4:3 screen of its height: the layout asks
// for the height alone.
int32_t BackBufferSize(GraphicsDevice* device, PixelSize* size) {
    const int32_t height = ScreenHeight();
    if (!device || height <= 0) return InvalidCall;
    *size = {static_cast<uint32_t>(height) * 4 / 3, static_cast<uint32_t>(height)};
    return 0;
}

// The editor's one device is held by the editor alone, and for as long as
// the model runs: the panel never has a reason to leave it.
uint32_t DeviceReferences(GraphicsDevice*) { return 1; }
void HoldDevice(GraphicsDevice*) {}
void LetGoOfDevice(GraphicsDevice*) {}
