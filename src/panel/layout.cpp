// Turns the settings into ready-to-draw geometry: the background, every
// gauge's strokes and text boxes, the steering indicator, the line widths.
// Per frame only the values, the bar ends and the readout texts change.
#include "panel/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "config/settings.h"
#include "panel/device_choice.h"
#include "panel/device_objects.h"
#include "panel/gauge_table.h"
#include "panel/panel_state.h"
#include "panel/readouts.h"
#include "panel/rounding.h"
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

// A layout made aside, so that the panel goes on drawing the one it has
// while the boxes about the new one are open.
struct PanelLayout {
    GaugeSlot slots[GaugeCount];
    Stroke background;
    TextItem steeringIndicator;
};

// A layout shows at most this many boxes about gauges that share a cell,
// then one that says how many pairs more do: sixteen gauges on one cell make
// 120 pairs, and each box holds the game (at its start inside its
// CreateDevice) until the player closes it. One pair more than this is shown
// as itself, so that the last box always counts two pairs or more.
constexpr int32_t MostSharedCellsShown = 5;
constexpr const char* SharedCellText = "Position Repetition\n\"%s\" and \"%s\"";
constexpr const char* MoreSharedCellsText = "Position Repetition\n%d more pairs of gauges share a position.";

// The largest font D3DX is asked for. Wine's D3DX, and the stand-in that
// uses its fonts, hang or run out of memory making a font of more than 1024
// pixels, on screens of 768, 1080 and 2160 lines alike; 512 stays well
// below, and on a screen of fewer lines the font is no taller than the
// screen, where no letter of it could be seen whole anyway.
constexpr int32_t MostFontHeight = 512;
// Without a back buffer to measure: the tallest a Direct3D 9 surface is.
constexpr uint32_t TallestSurface = 8192;

// The height of the screen the panel is drawn on.
float ScreenHeight() {
    PixelSize screen = {0, 0};
    if (Failed(BackBufferSize(panel.PanelDevice, &screen)) || screen.height == 0) return TallestSurface;
    return static_cast<float>(screen.height);
}

// The widest band that still changes what the screen shows: one centred on
// any of these rows, as wide as twice its farthest distance from the top or
// the bottom of the screen, covers the whole screen already. Line drawers
// drew bands of 10^30 pixels on every screen tried; a wider band than this
// only asks more of them and shows nothing more. The pixel each side is for
// the drawers' own rounding.
float WidestVisibleBand(const float* rows, int32_t count, float screenHeight) {
    float reach = 0;
    for (int32_t i = 0; i < count; ++i) {
        reach = std::max({reach, std::fabs(rows[i]), std::fabs(rows[i] - screenHeight)});
    }
    if (!std::isfinite(reach)) return std::numeric_limits<float>::max();
    return 2 * reach + 2;
}

void CopyText(char* field, const char* text) { std::snprintf(field, GaugeTextSize, "%s", text); }

// The font's height as the settings ask, no larger than the device can draw
// (either way: D3DX takes a negative height as the letters' own).
int32_t PanelFontHeight() {
    const int32_t asked = RoundHalfUp(static_cast<float>(settings.FontHeight) * settings.MorvelScale);
    const int32_t most = static_cast<int32_t>(std::min<float>(MostFontHeight, ScreenHeight()));
    const int32_t height = std::clamp(asked, -most, most);
    if (height != asked) {
        LogLine("The panel's font of %d pixels is more than the screen can draw: it is made %d pixels high.", asked,
                height);
    }
    return height;
}

int32_t MakePanelFont() {
    FontDescription description = {};
    description.height = PanelFontHeight();
    description.width = 0;
    description.weight = FontWeightBold;
    description.mipLevels = 0;
    description.italic = 0;
    description.charSet = FontDefaultCharSet;
    description.outputPrecision = 0;
    description.quality = 0;
    description.pitchAndFamily = FontFixedPitch;
    description.faceName = settings.FontName;
    return ReplaceFont(panel.PanelDevice, description, panel.deviceLost, panel.objects);
}

// The largest cell of any gauge, hidden ones too, and at least 0.
int32_t LargestPosition() {
    int32_t top = 0;
    for (const GaugeRow& row : GaugeTable)
        if (*row.position > top) top = *row.position;
    return top;
}

// Two gauges are drawn over each other when both are shown and stand on one
// cell. Hidden gauges may share a number: the template tells players to hide
// a gauge with -1.
bool ShareACell(const GaugeSlot& a, const GaugeSlot& b) { return a.visible && b.visible && a.position == b.position; }

// Each pair of shown gauges on one cell, in GaugeId order, up to the bound.
void WarnSharedCells(const GaugeSlot (&slots)[GaugeCount]) {
    int32_t pairs = 0;
    for (int32_t i = 0; i < GaugeCount; ++i)
        for (int32_t j = i + 1; j < GaugeCount; ++j) pairs += ShareACell(slots[i], slots[j]) ? 1 : 0;
    const int32_t shown = pairs <= MostSharedCellsShown + 1 ? pairs : MostSharedCellsShown;

    char text[128];
    int32_t told = 0;
    for (int32_t i = 0; i < GaugeCount && told < shown; ++i) {
        for (int32_t j = i + 1; j < GaugeCount && told < shown; ++j) {
            if (!ShareACell(slots[i], slots[j])) continue;
            std::snprintf(text, sizeof text, SharedCellText, GaugeTable[i].label, GaugeTable[j].label);
            ShowMessageBox(text, "Warning");
            ++told;
        }
    }
    if (pairs > shown) {
        std::snprintf(text, sizeof text, MoreSharedCellsText, static_cast<int>(pairs - shown));
        ShowMessageBox(text, "Warning");
    }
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

void LayOutBackground(const PanelGrid& grid, Stroke& background) {
    const float s = settings.MorvelScale;
    const float yMid = grid.height / 2 + settings.MorvelLayoutY;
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

void LayOutSlot(int32_t id, const PanelGrid& grid, GaugeSlot& slot) {
    const GaugeRow& row = GaugeTable[id];
    const GaugeForm& form = GaugeForms[id];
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

    slot.label = MakeText(x, y - fh, x + L * s, y + fh, TextCenter);
    CopyText(slot.label.text, row.label);
    slot.readout = MakeText(x + L * s, y - fh, x + (settings.DigitWidth + L) * s, y + fh, row.readoutFormat);
    slot.bar = {{x, y}, {x, y}, *row.barColour};
    slot.back = {{x, y}, {x + L * s, y}, *row.backColour};

    switch (form.bar) {
        case BarShape::Filling:
        case BarShape::Lights:  // the lights start where the bar does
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
    if (form.readout == ReadoutKind::LapTime) {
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
void LayOutSteeringIndicator(const GaugeSlot& steering, TextItem& indicator) {
    const float s = settings.MorvelScale;
    const PixelBox& readout = steering.readout.box;
    const int32_t left = RoundHalfUp(static_cast<float>(readout.right) - settings.IndicatorOffset * s);
    const int32_t width = RoundHalfUp(2.0f * static_cast<float>(settings.FontHeight) * s);
    indicator = {};
    CopyText(indicator.text, "C");
    indicator.box = {left, readout.top, ClampToInt32(static_cast<int64_t>(left) + width), readout.bottom};
    indicator.format = TextLeft;
    indicator.colour = settings.Font;
}

// A drawer that InitProc could not create counts as a failed width, so that a
// rebuild from the menu never calls through a missing drawer. The widths the
// drawers accept are kept for the batched drawing's bands.
int32_t SetLineWidths(const PanelGrid& grid) {
    // No band wider than can show on this screen, for the rows its strokes
    // run on; a panel larger than the screen is drawn clipped. A width of 0
    // or less stays as it is, for D3DX to refuse.
    const float screenHeight = ScreenHeight();
    float gaugeRows[GaugeCount];
    for (int32_t id = 0; id < GaugeCount; ++id) gaugeRows[id] = GaugeSlots[id].back.from.y;
    const float backgroundRow = panel.PanelBackground.from.y;
    const float gaugeWidth = std::min(settings.GaugeWidth * settings.MorvelScale,
                                      WidestVisibleBand(gaugeRows, GaugeCount, screenHeight));
    float widths[LineRoles] = {};
    widths[static_cast<int32_t>(LineRole::Panel)] =
        std::min(grid.height, WidestVisibleBand(&backgroundRow, 1, screenHeight));
    widths[static_cast<int32_t>(LineRole::Bar)] = gaugeWidth;
    widths[static_cast<int32_t>(LineRole::Back)] = gaugeWidth;
    return SizeLineDrawers(widths, panel.objects);
}

// Lays the panel out on PanelDevice: a new font, the geometry, the line
// widths. Its callers count the references it takes.
int32_t LayOutPanel() {
    // Without a new font nothing changes: the panel keeps drawing as it was.
    if (!panel.PanelDevice || Failed(MakePanelFont())) return E_FAIL;

    // The new geometry, made aside.
    PanelLayout next = {};
    const PanelGrid grid = MeasurePanel(LargestPosition());
    LayOutBackground(grid, next.background);
    for (int32_t id = 0; id < GaugeCount; ++id) LayOutSlot(id, grid, next.slots[id]);
    LayOutSteeringIndicator(next.slots[SideIndicatorGauge], next.steeringIndicator);

    // The boxes, while the panel still draws the geometry it had.
    if (panel.sharedCellsDue) {
        panel.sharedCellsDue = false;
        WarnSharedCells(next.slots);
    }

    // The new geometry in place of the old, and the widths it needs: the
    // panel is off until all of it has been laid out.
    panel.laidOut = false;
    std::memcpy(GaugeSlots, next.slots, sizeof GaugeSlots);
    panel.PanelBackground = next.background;
    panel.SteeringIndicator = next.steeringIndicator;
    if (Failed(SetLineWidths(grid))) return E_FAIL;
    panel.laidOut = true;
    return 0;
}

// The device's way of drawing goes with its objects: a further device starts
// with the line drawers again.
void DropPanelObjects() {
    panel.PanelDevice = nullptr;
    panel.laidOut = false;
    ReleaseDeviceObjects(panel.objects);
    panel.batched = {};
    panel.deviceLost = false;
    panel.deviceShare = 0;
    panel.deviceConfirmed = false;
}

// Positions that may have changed are told of by the first layout that gets
// as far as its boxes.
void NoteWarnings(PositionWarnings warnings) {
    if (warnings == PositionWarnings::Shown) panel.sharedCellsDue = true;
}

// Gives up whatever was made on the earlier device and makes the panel on
// this one. Runs under the device lock, so no frame draws with what goes.
int32_t MakePanelOn(GraphicsDevice* device, PositionWarnings warnings) {
    DropPanelObjects();
    NoteWarnings(warnings);
    panel.PanelDevice = device;
    if (!panel.PanelDevice) return E_FAIL;
    ShareMeter meter;
    const int32_t made = CreateLineDrawers(panel.PanelDevice, panel.objects);
    if (Failed(made)) {
        LogLine("No panel: a D3DX line drawer could not be created (0x%08X).", static_cast<unsigned>(made));
        return E_FAIL;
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
    PanelDeviceGuard guard(PanelDeviceGuard::Mode::Wait);
    // A device that failed to be made takes nothing from the panel.
    GraphicsDevice* const offered = static_cast<GraphicsDevice*>(device);
    if (!offered && panel.PanelDevice) return E_FAIL;
    switch (WeighNewDevice(offered)) {
        case NewDevice::TakesPanel:
            return MakePanelOn(offered, PositionWarnings::Shown);
        case NewDevice::Waits:
            WaitWith(offered);
            LogLine("A further Direct3D device while the panel's is still held: a frame of the game decides which "
                    "is the game's.");
            return 0;
        case NewDevice::StaysAway:
            LogLine("A further Direct3D device, another tool's: the panel stays on the game's device.");
            return 0;
    }
    return 0;
}

void MovePanelToWaitingDevice() {
    switch (WeighWaitingDevice()) {
        case WaitingDevice::None:
        case WaitingDevice::Undecided:
            return;
        case WaitingDevice::LetGo:
            LetGoOfWaitingDevice();
            LogLine("The other Direct3D device was another tool's: the panel stays where it is.");
            return;
        case WaitingDevice::TakesPanel:
            break;
    }
    GraphicsDevice* const game = panel.waitingDevice;
    // The player was told of the positions when the panel was first laid
    // out; a move to another device changes none of them.
    const int32_t made = MakePanelOn(game, PositionWarnings::Quiet);
    // The panel's objects hold the device now; the wait's reference goes.
    LetGoOfWaitingDevice();
    if (!Failed(made)) LogLine("The panel moved to the game's Direct3D device.");
}

int32_t BuildPanel(PositionWarnings warnings) {
    NoteWarnings(warnings);
    ShareMeter meter;
    return LayOutPanel();
}

void ReleasePanel() {
    DropPanelObjects();
    LetGoOfWaitingDevice();
}

// The place LayOutSlot gives a gauge at the cell (a test holds the two
// together).
Point2 CellOrigin(int32_t cell) {
    const float s = settings.MorvelScale;
    const float W = settings.GaugeWidth;
    const int32_t perColumn = settings.GaugesPerColumn < 1 ? 1 : settings.GaugesPerColumn;
    const float left0 = settings.MarginLeft * s + settings.MorvelLayoutX;
    const float top0 = settings.MarginTop * s + settings.MorvelLayoutY;
    const float cellRow = static_cast<float>(cell % perColumn);
    const float cellColumn = static_cast<float>(std::floor(static_cast<double>(cell) / perColumn));
    const float y = top0 + (cellRow * (W + settings.GaugeSkip) + W / 2) * s;
    const float x = left0 + cellColumn * (settings.DigitWidth + settings.GaugeLength + settings.InterveningSpace) * s;
    return {x, y};
}
