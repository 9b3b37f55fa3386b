// Turns the settings into ready-to-draw geometry: the background, every
// gauge's strokes and text boxes, the steering indicator, the line widths.
// Per frame only the values, the bar ends and the readout texts change.
#include "panel/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/settings.h"
#include "panel/device_choice.h"
#include "panel/gauge_table.h"
#include "panel/panel_state.h"
#include "panel/readouts.h"
#include "platform/batched_graphics.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/result.h"
#include "platform/system.h"

namespace {

// The size of the panel in cells, from the positions and the settings.
struct PanelGrid {
    int64_t limit;      // cells below this are visible
    int32_t perColumn;  // GaugesPerColumn, at least 1
    float columns;
    float rows;
    float height;  // pixels
};

void CopyText(char* field, const char* text) { std::snprintf(field, kGaugeTextSize, "%s", text); }

int32_t MakePanelFont(GraphicsFont** font) {
    FontDescription description = {};
    description.height = RoundHalfUp(static_cast<float>(settings.FontHeight) * settings.MorvelScale);
    description.width = 0;
    description.weight = kFontWeightBold;
    description.mipLevels = 0;
    description.italic = 0;
    description.charSet = kFontDefaultCharSet;
    description.outputPrecision = 0;
    description.quality = 0;
    description.pitchAndFamily = kFontFixedPitch;
    description.faceName = settings.FontName;
    return CreatePanelFont(panel.PanelDevice, description, font);
}

// Every pair on one cell is reported, hidden cells too, so that a player who
// hid two gauges with the same number learns of it. Returns the largest cell,
// at least 0.
int32_t WarnRepeatedPositions() {
    int32_t top = 0;
    for (int32_t i = 0; i < GaugeCount; ++i) {
        const int32_t position = *GaugeTable[i].position;
        for (int32_t j = i + 1; j < GaugeCount; ++j) {
            if (position != *GaugeTable[j].position) continue;
            char text[128];
            std::snprintf(text, sizeof text, "Position Repetition\n\"%s\" and \"%s\"", GaugeTable[i].label,
                          GaugeTable[j].label);
            ShowMessageBox(text, "Warning");
        }
        if (position > top) top = position;
    }
    return top;
}

PanelGrid MeasurePanel(int32_t top) {
    const int32_t visible = settings.NumVisibleGauges;
    // Fewer than one gauge per column has no layout: it is laid out as one.
    const int32_t perColumn = settings.GaugesPerColumn < 1 ? 1 : settings.GaugesPerColumn;
    const int64_t count = static_cast<int64_t>(top) + 1;
    const int64_t shown = visible < 0 ? count : std::min<int64_t>(count, visible);
    PanelGrid grid = {};
    grid.limit = visible < 0 ? count : visible;
    grid.perColumn = perColumn;
    grid.columns = static_cast<float>(std::ceil(static_cast<double>(shown) / perColumn));
    grid.rows = static_cast<float>(visible < 0 ? perColumn : std::min(perColumn, visible));
    grid.height = (grid.rows * (settings.GaugeWidth + settings.GaugeSkip) - settings.GaugeSkip +
                   settings.MarginBottom + settings.MarginTop) *
                  settings.MorvelScale;
    return grid;
}

void LayOutBackground(const PanelGrid& grid) {
    const float s = settings.MorvelScale;
    const float yMid = grid.height / 2 + settings.MorvelLayoutY;
    Stroke& background = panel.PanelBackground;
    background.from = {settings.MorvelLayoutX, yMid};
    background.to = background.from;
    if (settings.NumVisibleGauges != 0) {
        const float columns = grid.columns;
        background.to.x = ((settings.DigitWidth + settings.GaugeLength) * columns +
                           (columns - 1) * settings.InterveningSpace + settings.MarginRight + settings.MarginLeft) *
                              s +
                          settings.MorvelLayoutX;
    }
    background.colour = settings.Color.Background;
}

TextItem MakeText(float left, float top, float right, float bottom, uint32_t format) {
    TextItem item = {};
    item.box = {FloorToInt32(left), FloorToInt32(top), CeilToInt32(right), CeilToInt32(bottom)};
    item.format = format;
    item.colour = settings.Font;
    return item;
}

void LayOutSlot(int32_t id, const PanelGrid& grid) {
    const GaugeRow& row = GaugeTable[id];
    GaugeSlot& slot = GaugeSlots[id];
    const float s = settings.MorvelScale;
    const float W = settings.GaugeWidth;
    const float L = settings.GaugeLength;
    const float fh = static_cast<float>(settings.FontHeight) * s / 2;
    const float left0 = settings.MarginLeft * s + settings.MorvelLayoutX;
    const float top0 = settings.MarginTop * s + settings.MorvelLayoutY;

    const int32_t p = *row.position;
    slot.position = p;
    slot.visible = (p >= 0 && p < grid.limit) ? 1 : 0;
    const float cellRow = static_cast<float>(p % grid.perColumn);
    const float cellColumn = static_cast<float>(std::floor(static_cast<double>(p) / grid.perColumn));
    const float y = top0 + (cellRow * (W + settings.GaugeSkip) + W / 2) * s;
    const float x = left0 + cellColumn * (settings.DigitWidth + L + settings.InterveningSpace) * s;

    slot.label = MakeText(x, y - fh, x + L * s, y + fh, kTextCenter);
    CopyText(slot.label.text, row.label);
    slot.readout = MakeText(x + L * s, y - fh, x + (settings.DigitWidth + L) * s, y + fh, row.readoutFormat);
    slot.bar = {{x, y}, {x, y}, *row.barColour};
    slot.back = {{x, y}, {x + L * s, y}, *row.backColour};

    switch (row.bar) {
        case BarShape::Filling:
            break;
        case BarShape::FullLength:
            slot.bar.to.x = slot.bar.from.x + L * s;
            slot.back.to = slot.back.from;
            break;
        case BarShape::FromCentre:
            slot.bar.from.x += L * s / 2;
            slot.bar.to.x = slot.bar.from.x;
            break;
    }
    if (row.readout == ReadoutKind::LapTime) {
        // Centred over gauge and digit field together.
        slot.readout.box.left = ClampToInt32(static_cast<int64_t>(slot.readout.box.left) - FloorToInt32(L * s));
        WriteTimeText(slot.readout.text, 0.0f);
    }

    const bool switched = row.unitSwitch && *row.unitSwitch == 1;
    CopyText(slot.unit, switched ? row.unitWhenOn : row.unit);
    slot.value = 0;
    slot.minimum = *row.minimum;
    slot.maximum = *row.maximum;
    slot.percent = 0;
}

// Starts IndicatorOffset (scaled) left of the right edge of the steering
// value, on its line.
void LayOutSteeringIndicator() {
    const float s = settings.MorvelScale;
    const PixelBox& readout = GaugeSlots[Steering].readout.box;
    const int32_t left = RoundHalfUp(static_cast<float>(readout.right) - settings.IndicatorOffset * s);
    const int32_t width = RoundHalfUp(2.0f * static_cast<float>(settings.FontHeight) * s);
    TextItem& indicator = panel.SteeringIndicator;
    indicator = {};
    CopyText(indicator.text, "C");
    indicator.box = {left, readout.top, ClampToInt32(static_cast<int64_t>(left) + width), readout.bottom};
    indicator.format = kTextLeft;
    indicator.colour = settings.Font;
}

// A drawer that InitProc could not create counts as a failed width, so that a
// rebuild from the menu never calls through a missing drawer. The widths the
// drawers accept are kept for the batched drawing's bands.
int32_t SetLineWidths(const PanelGrid& grid) {
    const float gaugeWidth = settings.GaugeWidth * settings.MorvelScale;
    GraphicsLine* const lines[] = {panel.PanelLine, panel.BarLine, panel.BackLine};
    float* const kept[] = {&panel.panelLineWidth, &panel.barLineWidth, &panel.backLineWidth};
    const float widths[] = {grid.height, gaugeWidth, gaugeWidth};
    for (int32_t i = 0; i < 3; ++i) {
        if (!lines[i] || Failed(SetLineWidth(lines[i], widths[i]))) return E_FAIL;
        *kept[i] = widths[i];
    }
    return 0;
}

// Lays the panel out on PanelDevice: a new font, the geometry, the line
// widths. Its callers count the references it takes.
int32_t LayOutPanel() {
    // Without a new font nothing changes: the panel keeps drawing as it was.
    GraphicsFont* font = nullptr;
    if (!panel.PanelDevice || Failed(MakePanelFont(&font))) return E_FAIL;
    ReleaseFont(panel.PanelFont);
    panel.PanelFont = font;
    // A font made between a Reset that failed and the next one must not hold
    // the device's resources either, or that next Reset fails too.
    if (panel.deviceLost) FontDeviceLost(panel.PanelFont);

    // From here every slot is rewritten: the panel is off until all of it,
    // the line widths too, has been laid out.
    panel.laidOut = false;
    const PanelGrid grid = MeasurePanel(WarnRepeatedPositions());
    LayOutBackground(grid);
    for (int32_t id = 0; id < GaugeCount; ++id) LayOutSlot(id, grid);
    LayOutSteeringIndicator();
    if (Failed(SetLineWidths(grid))) return E_FAIL;
    panel.laidOut = true;
    return 0;
}

// The device's way of drawing goes with its objects: a further device starts
// with the line drawers again.
void DropPanelObjects() {
    panel.PanelDevice = nullptr;
    panel.laidOut = false;
    ReleaseFont(panel.PanelFont);
    panel.PanelFont = nullptr;
    GraphicsLine** const drawers[] = {&panel.PanelLine, &panel.BarLine, &panel.BackLine};
    for (GraphicsLine** drawer : drawers) {
        ReleaseLine(*drawer);
        *drawer = nullptr;
    }
    panel.panelLineWidth = panel.barLineWidth = panel.backLineWidth = 0;
    ReleaseSprite(panel.batched.sprite);
    ReleaseSavedState(panel.batched.savedState);
    panel.batched = {};
    panel.deviceLost = false;
    panel.deviceShare = 0;
    panel.deviceConfirmed = false;
}

// Gives up whatever was made on the earlier device and makes the panel on
// this one. Runs under the device lock, so no frame draws with what goes.
int32_t MakePanelOn(GraphicsDevice* device) {
    DropPanelObjects();
    panel.PanelDevice = device;
    if (!panel.PanelDevice) return E_FAIL;
    ShareMeter meter;
    GraphicsLine** const drawers[] = {&panel.PanelLine, &panel.BarLine, &panel.BackLine};
    for (GraphicsLine** drawer : drawers) {
        const int32_t made = CreateLineDrawer(panel.PanelDevice, drawer);
        if (Failed(made)) {
            LogLine("No panel: a D3DX line drawer could not be created (0x%08X).", static_cast<unsigned>(made));
            return E_FAIL;
        }
    }
    if (Failed(LayOutPanel())) {
        LogLine("No panel: its font could not be created or its lines sized.");
        return E_FAIL;
    }
    LogLine("Panel drawing path: D3DX line drawers and font.");
    return 0;
}

}  // namespace

int32_t InitProc(void* device) {
    // No frame draws while the device is weighed and the panel, maybe, moves.
    PanelDeviceGuard guard(PanelDeviceGuard::Mode::kWait);
    // A device that failed to be made takes nothing from the panel.
    GraphicsDevice* const offered = static_cast<GraphicsDevice*>(device);
    if (!offered && panel.PanelDevice) return E_FAIL;
    switch (WeighNewDevice(offered)) {
        case NewDevice::kTakesPanel:
            return MakePanelOn(offered);
        case NewDevice::kWaits:
            WaitWith(offered);
            LogLine("A further Direct3D device while the panel's is still held: a frame of the game decides which "
                    "is the game's.");
            return 0;
        case NewDevice::kStaysAway:
            LogLine("A further Direct3D device, another tool's: the panel stays on the game's device.");
            return 0;
    }
    return 0;
}

void MovePanelToWaitingDevice() {
    switch (WeighWaitingDevice()) {
        case WaitingDevice::kNone:
        case WaitingDevice::kUndecided:
            return;
        case WaitingDevice::kLetGo:
            LetGoOfWaitingDevice();
            LogLine("The other Direct3D device was another tool's: the panel stays where it is.");
            return;
        case WaitingDevice::kTakesPanel:
            break;
    }
    GraphicsDevice* const game = panel.waitingDevice;
    const int32_t made = MakePanelOn(game);
    // The panel's objects hold the device now; the wait's reference goes.
    LetGoOfWaitingDevice();
    if (!Failed(made)) LogLine("The panel moved to the game's Direct3D device.");
}

int32_t BuildPanel() {
    ShareMeter meter;
    return LayOutPanel();
}

void ReleasePanel() {
    DropPanelObjects();
    LetGoOfWaitingDevice();
}
