/*
 * Carries the panel's drawing objects across a device reset. PanelDeviceLost must run first, since
 * the null saved state it leaves is what lets PanelDeviceReset create a new one.
 */
#include "panel/device_loss.h"

#include "panel/panel_state.h"
#include "platform/batched_graphics.h"

void PanelDeviceLost() {
    panel.deviceLost = true;
    FontDeviceLost(panel.PanelFont);
    GraphicsLine* const lines[] = {panel.PanelLine, panel.BarLine, panel.BackLine};
    for (GraphicsLine* line : lines) LineDeviceLost(line);
    BatchedDrawing& batched = panel.batched;
    SpriteDeviceLost(batched.sprite);
    ReleaseSavedState(batched.savedState);
    // A stale pointer here would make PanelDeviceReset skip creating the new state.
    batched.savedState = nullptr;
}

void PanelDeviceReset() {
    FontDeviceReset(panel.PanelFont);
    GraphicsLine* const lines[] = {panel.PanelLine, panel.BarLine, panel.BackLine};
    for (GraphicsLine* line : lines) LineDeviceReset(line);
    BatchedDrawing& batched = panel.batched;
    SpriteDeviceReset(batched.sprite);
    // Without a saved state the batched frames draw nothing, rather than
    // leave the panel's states to the host.
    if (batched.active && !batched.savedState && panel.PanelDevice) {
        CreateSavedState(panel.PanelDevice, &batched.savedState);
    }
    // Cleared last, so that PanelReady refuses to draw until the objects are back.
    panel.deviceLost = false;
}
