#include "panel/device_loss.h"

#include "config/config_file.h"
#include "panel/device_choice.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "platform/batched_graphics.h"
#include "platform/graphics.h"
#include "platform/log.h"

namespace {

void TakeTheDeviceUpAgain() {
    ShareMeter meter;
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
    panel.deviceLost = false;
}

// A Reset to another back-buffer size is a change of the screen mode: the
// scale and height that followed the screen at start-up follow it again, so
// that the panel stays where the player saw it.
void FollowTheScreen() {
    if (!panel.PanelDevice) return;
    const uint32_t height = BackBufferHeight(panel.PanelDevice);
    if (height == 0 || !FollowScreenHeight(static_cast<int32_t>(height))) return;
    LogLine("The game's screen is now %u pixels high: the panel is laid out for it.", static_cast<unsigned>(height));
    BuildPanel();
}

}  // namespace

void PanelDeviceLost() {
    ShareMeter meter;
    panel.deviceLost = true;
    FontDeviceLost(panel.PanelFont);
    GraphicsLine* const lines[] = {panel.PanelLine, panel.BarLine, panel.BackLine};
    for (GraphicsLine* line : lines) LineDeviceLost(line);
    BatchedDrawing& batched = panel.batched;
    SpriteDeviceLost(batched.sprite);
    ReleaseSavedState(batched.savedState);
    batched.savedState = nullptr;
}

void PanelDeviceReset() {
    TakeTheDeviceUpAgain();
    FollowTheScreen();
}
