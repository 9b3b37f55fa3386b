// Every frame: sample the car, bring the gauges up to date and draw the panel
// over the finished 3D image. Everything that does not change between frames
// was laid out by BuildPanel; this only writes the value texts and hands the
// frame's strokes and texts, in order, to the drawing's last step.
// Nothing here allocates or calls the operating system.
#include "panel/render_proc.h"

#include <algorithm>
#include <cmath>

#include "config/settings.h"
#include "panel/batched_frame.h"
#include "panel/device_choice.h"
#include "panel/gauge_records.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "panel/readouts.h"
#include "panel/rounding.h"
#include "panel/stroke_drawing.h"
#include "platform/graphics.h"
#include "telemetry/gauge_values.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"

namespace {

bool PanelShown() {
    bool shown = false;
    if (telemetry.gameState == GameRace) shown = settings.VisibleInRaces != 0;
    if (telemetry.gameState == GameReplay) shown = settings.VisibleInReplays != 0;
    return shown || TestMode.on == 1;
}

// A failed layout leaves a drawer or the font missing; then nothing is drawn,
// nor while the device is lost.
bool PanelReady() {
    if (!panel.laidOut || !panel.objects.font || panel.deviceLost) return false;
    for (const GraphicsLine* line : panel.objects.lines)
        if (!line) return false;
    return true;
}

bool GaugeShown(const GaugeSlot& slot) {
    const int32_t cells = settings.NumVisibleGauges;
    if (cells == 0) return false;
    if (cells > 0 && slot.position >= cells) return false;
    return slot.visible != 0;
}

// Light j is lit from minimum + j * (maximum - minimum) / (n - 1) upwards, so
// the first is lit exactly at the minimum and all are lit at the maximum.
int32_t LastLitLight(const GaugeSlot& slot, int32_t n) {
    const float span = slot.maximum > slot.minimum ? slot.maximum - slot.minimum : slot.maximum;
    const float product = (slot.value - slot.minimum) / span * static_cast<float>(n - 1);
    if (!std::isfinite(product)) return 0;
    return FloorToInt32(product);
}

// The lights share the gauge's length; the lit ones are drawn like a bar, the
// others like its background.
void DrawShiftUpLights(const GaugeSlot& slot) {
    const float s = settings.MorvelScale;
    // No more lights than the gauge has pixels: a light narrower than a
    // pixel cannot be seen, and each costs a stroke per frame.
    const int32_t pixels = FloorToInt32(settings.GaugeLength * s);
    const int32_t n = std::min(settings.NumberShiftUpLights, pixels);
    if (n <= 0) return;
    float gap = settings.ShiftUpLightSkip * s;
    float length = (settings.GaugeLength * s - static_cast<float>(n - 1) * gap) / static_cast<float>(n);
    if (length < 1.0f) {
        // Too many lights for the gauge: each keeps a pixel and they close up.
        gap -= 1.0f - length;
        length = 1.0f;
    }
    const int32_t lit = LastLitLight(slot, n);
    Stroke light = {slot.bar.from, {slot.bar.from.x + length, slot.bar.from.y}, 0};
    for (int32_t j = 0; j < n; ++j) {
        const bool on = j <= lit;
        light.colour = on ? slot.bar.colour : slot.back.colour;
        DrawFrameStroke(on ? LineRole::Bar : LineRole::Back, light);
        light.from.x += length + gap;
        light.to.x += length + gap;
    }
}

}  // namespace

int32_t RenderProc(void*) {
    if (!settings.PluginEnable) return 0;
    // InitProc on another thread is changing the panel's device: this frame
    // leaves the panel alone rather than wait for it.
    PanelDeviceGuard guard(PanelDeviceGuard::Mode::Try);
    if (!guard.held()) return 0;

    // Frames come from the game's device: one that waits is weighed here, on
    // the render thread, where the panel's objects can change hands.
    MovePanelToWaitingDevice();
    ConfirmPanelDevice();

    // Sampled on every frame, shown or not, so that the distance count and
    // the values are current when the panel appears. A failed sample keeps
    // the previous frame's values, which are drawn as they are.
    SampleTelemetry();
    ComputeGaugeValues();
    if (!PanelShown() || !PanelReady() || panel.waitingDevice) return 0;
    // A font makes its glyph textures on the device as it draws, and the
    // batched way its sprite and saved state: they count as the panel's.
    ShareMeter meter;
    DrawPanel();
    return 0;
}

void DrawPanel() {
    DrawFrameStroke(LineRole::Panel, panel.PanelBackground);
    for (int32_t id = 0; id < GaugeCount; ++id) {
        const GaugeForm& form = GaugeForms[id];
        GaugeSlot& slot = GaugeSlots[id];
        if (!GaugeShown(slot)) continue;
        if (DrawsBackAndBar(form)) {
            DrawFrameStroke(LineRole::Back, slot.back);
            DrawFrameStroke(LineRole::Bar, slot.bar);
            if (DrawsLabel(form)) DrawFrameText(slot.label);
        } else {
            DrawShiftUpLights(slot);
        }
        WriteReadoutText(id, slot, telemetry.stageTime);
        if (HasSideIndicator(form)) {
            WriteSteeringIndicatorText(panel.SteeringIndicator.text, slot.value);
            DrawFrameText(panel.SteeringIndicator);
        }
        DrawFrameText(slot.readout);
    }
    FinishFrame();
}
