// The panel's device objects: made, given up at a lost device, taken up again
// at its reset and released, side by side, so that none of them is left out
// of one of the four. The callers count the references they take on the
// device (ShareMeter).
#include "panel/device_objects.h"

#include "platform/batched_graphics.h"
#include "platform/graphics.h"
#include "platform/result.h"

namespace {

// What the batched way made before a failure goes with it: both or neither.
int32_t DropBatchedObjects(PanelDeviceObjects& o, int32_t failure) {
    ReleaseSprite(o.sprite);
    ReleaseSavedState(o.savedState);
    o.sprite = nullptr;
    o.savedState = nullptr;
    return failure;
}

}  // namespace

int32_t CreateLineDrawers(GraphicsDevice* device, PanelDeviceObjects& o) {
    for (GraphicsLine*& line : o.lines) {
        const int32_t made = CreateLineDrawer(device, &line);
        if (Failed(made)) return made;
    }
    return 0;
}

int32_t ReplaceFont(GraphicsDevice* device, const FontDescription& description, bool deviceLost,
                    PanelDeviceObjects& o) {
    GraphicsFont* font = nullptr;
    const int32_t made = CreatePanelFont(device, description, &font);
    if (Failed(made)) return made;
    ReleaseFont(o.font);
    o.font = font;
    // A font made between a Reset that failed and the next one must not hold
    // the device's resources either, or that next Reset fails too. Its
    // result is as the Reset's own (InvalidateDeviceObjects).
    if (deviceLost) FontDeviceLost(o.font);
    return 0;
}

int32_t SizeLineDrawers(const float (&widths)[LineRoles], PanelDeviceObjects& o) {
    for (int32_t i = 0; i < LineRoles; ++i) {
        GraphicsLine* const line = o.lines[i];
        if (!line) return E_FAIL;
        const int32_t sized = SetLineWidth(line, widths[i]);
        if (Failed(sized)) return sized;
        o.lineWidths[i] = widths[i];
    }
    return 0;
}

int32_t CreateBatchedObjects(GraphicsDevice* device, PanelDeviceObjects& o) {
    const int32_t sprite = CreateTextSprite(device, &o.sprite);
    if (Failed(sprite)) return DropBatchedObjects(o, sprite);
    const int32_t state = CreateSavedState(device, &o.savedState);
    if (Failed(state)) return DropBatchedObjects(o, state);
    return 0;
}

// A D3DX object that fails to let go of, or take up again, its device's
// resources fails the draws that need them; the device's next Reset tries
// again, and there is nothing else to do about it here.
void InvalidateDeviceObjects(PanelDeviceObjects& o) {
    FontDeviceLost(o.font);
    for (GraphicsLine* line : o.lines) LineDeviceLost(line);
    SpriteDeviceLost(o.sprite);
    ReleaseSavedState(o.savedState);
    o.savedState = nullptr;
}

void RestoreDeviceObjects(GraphicsDevice* device, bool batched, PanelDeviceObjects& o) {
    FontDeviceReset(o.font);
    for (GraphicsLine* line : o.lines) LineDeviceReset(line);
    SpriteDeviceReset(o.sprite);
    // Without a saved state the batched frames draw nothing, rather than
    // leave the panel's states to the host: a null savedState is all a
    // failure here needs to leave behind.
    if (batched && !o.savedState && device) CreateSavedState(device, &o.savedState);
}

void ReleaseDeviceObjects(PanelDeviceObjects& o) {
    ReleaseFont(o.font);
    for (GraphicsLine* line : o.lines) ReleaseLine(line);
    ReleaseSprite(o.sprite);
    ReleaseSavedState(o.savedState);
    o = {};
}
