#include "panel/device_loss.h"

#include "config/config_file.h"
#include "panel/device_choice.h"
#include "panel/device_objects.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/result.h"

namespace {

void TakeTheDeviceUpAgain() {
    ShareMeter meter;
    RestoreDeviceObjects(panel.PanelDevice, panel.batched.active, panel.objects);
    panel.deviceLost = false;
}

// A Reset to another back-buffer size is a change of the screen mode: the
// scale and height that followed the screen at start-up follow it again, so
// that the panel stays where the player saw it.
void FollowTheScreen() {
    if (!panel.PanelDevice) return;
    PixelSize screen = {0, 0};
    if (Failed(BackBufferSize(panel.PanelDevice, &screen))) return;
    const uint32_t height = screen.height;
    if (height == 0 || !FollowScreenHeight(static_cast<int32_t>(height))) return;
    LogLine("The game's screen is now %u pixels high: the panel is laid out for it.", static_cast<unsigned>(height));
    BuildPanel();
}

}  // namespace

void PanelDeviceLost() {
    ShareMeter meter;
    panel.deviceLost = true;
    InvalidateDeviceObjects(panel.objects);
}

void PanelDeviceReset() {
    TakeTheDeviceUpAgain();
    FollowTheScreen();
}
