// The plugin's page in the host's plugin menu: the Start Stage and Settings
// faces, drawn on every frame while the host shows the page, and the key
// presses the host reports on it.
#include "plugin/menu.h"

#include <cstdio>
#include <iterator>

#include "config/config_file.h"
#include "config/param_table.h"
#include "config/settings.h"
#include "panel/layout.h"
#include "platform/result.h"
#include "platform/system.h"
#include "plugin/catalogues.h"
#include "plugin/host_menu.h"
#include "plugin/plugin.h"
#include "plugin/settings_watch.h"
#include "telemetry/test_mode.h"

const float stepSizes[StepCount] = {1.0f, 10.0f, 100.0f};

namespace {

enum StartStageItem : int32_t { StartItem, MapItem, CarItem, WeatherItem, TyreItem };
constexpr int32_t StartStageItems = TyreItem + 1;

// The Start Stage face's item count, the middle step, no confirmation running.
constexpr MenuState MenuStateAtLoad = {StartStageItems, 1, 0, 0};

constexpr int MenuTextSize = 128;

enum SettingsItem : int32_t {
    TestItem,
    EnableItem,
    RaceItem,
    ReplayItem,
    ScaleItem,
    LayoutXItem,
    LayoutYItem,
    StepItem,
    SaveItem,
    LoadItem,
};

// Save and Load stay the last items: the count ends with them.
constexpr int32_t SettingsItems = LoadItem + 1;

const char* const SettingsLabels[] = {
    "Test",                 // TestItem
    "Plugin Enable",        // EnableItem
    "on Race",              // RaceItem
    "on Replay",            // ReplayItem
    "Scale",                // ScaleItem
    "Layout X",             // LayoutXItem
    "Layout Y",             // LayoutYItem
    "  Increase/Decrease",  // StepItem
    "Save Settings",        // SaveItem
    "Load Settings",        // LoadItem
};
static_assert(std::size(SettingsLabels) == SettingsItems, "one label per SettingsItem");

// The highest map id and car slot the searches visit.
constexpr int32_t LastMapId = 99;
constexpr int32_t LastCarSlot = 8;

// The scale is changed by a thousandth of the step size, and only from
// inside these limits; one step may still carry it past them, but never to
// zero or below.
constexpr float ScaleUnit = 0.001f;
constexpr float SmallestScale = 0.1f;
constexpr float LargestScale = 4.0f;

float ItemY(int32_t item) { return FirstItemY + ItemHeight * static_cast<float>(item); }

float BarY(int32_t item) { return FirstBarY + ItemHeight * static_cast<float>(item); }

void Toggle(int32_t& flag) { flag = flag == 0 ? 1 : 0; }

// What both faces draw first, after their own background: the title, the
// selection bar on the cursor's item, and the item colour for what follows.
// The face's item count bounds the cursor from here on.
void DrawFaceTop(HostGame* host, const char* title, int32_t cursor, float barWidth, uint32_t items) {
    host->SetMenuColour(TitleColour);
    host->SetTextStyle(TitleStyle);
    host->DrawTextAt(LabelX, TitleY, title);
    host->DrawSelectionBar(BarX, BarY(cursor), barWidth, ItemHeight);
    menuState.itemCount = items;
    host->SetMenuColour(ItemColour);
}

const char* SwitchText(int32_t flag) { return flag == 1 ? "Enable" : "Disable"; }

// Steps one id at a time in the given direction, wrapping within 0 to last,
// until the catalogue names one. The tries are bounded so that a catalogue
// without a name in range leaves the choice as it was.
int32_t NextNamed(int32_t from, int32_t direction, int32_t last, const char* (*name)(int32_t)) {
    int32_t id = from;
    for (int32_t tries = 0; tries <= last; ++tries) {
        id += direction;
        if (id > last) id = 0;
        if (id < 0) id = last;
        if (name(id)) return id;
    }
    return from;
}

int32_t Cycle(int32_t value, bool back, int32_t last) {
    if (back) return value <= 0 ? last : value - 1;
    return value >= last ? 0 : value + 1;
}

// The value text of the Save or Load item while its confirmation runs. The
// time counts from the first frame drawn after the press, so the start is
// taken here rather than when select was pressed.
const char* Confirmation(int32_t& lastSelect, int32_t item, uint32_t& shownSince, const char* text) {
    if (lastSelect != item) return "";
    uint32_t now = TickCount();
    if (shownSince == 0) {
        shownSince = now;
        return "";
    }
    if (now - shownSince < ConfirmationMilliseconds) return text;
    shownSince = 0;
    lastSelect = 0;
    return "";
}

// A failed save or load must not be confirmed; the panel is laid out again
// either way, as a failed load may have applied part of the file.
void SaveSettings(int32_t& lastSelect) {
    const bool failed = Failed(SaveConfigFile(ConfigPath, ParamTable));
    // The file now holds what the settings hold: not to be loaded again.
    NoteOwnSave();
    if (failed) {
        ShowMessageBox("SaveConfigFile Failed", "Info");
        lastSelect = 0;
    }
    BuildPanel();
}

// The file may have moved gauges: the new layout tells of shared cells.
void LoadSettings(int32_t& lastSelect) {
    if (Failed(LoadConfigFile(ConfigPath, ParamTable))) {
        ShowMessageBox("LoadConfigFile Failed", "Info");
        lastSelect = 0;
    }
    BuildPanel(PositionWarnings::Shown);
}

}  // namespace

MenuState menuState = MenuStateAtLoad;

void ResetMenuState() { menuState = MenuStateAtLoad; }

void Plugin::DrawMenuPage() {
    // A file saved by another program since is loaded as "Load Settings"
    // loads it before the page shows the values, and confirmed there as a
    // select on it is, when that is the page shown.
    if (SettingsFileChanged()) {
        if (page == SettingsPage) {
            lastSelect = LoadItem;
            menuState.loadedShownSince = 0;
        }
        LoadSettings(lastSelect);
    }
    if (page == StartStagePage)
        DrawStartStagePage();
    else if (page == SettingsPage)
        DrawSettingsPage();
}

void Plugin::DrawStartStagePage() {
    SetPageArea(host, StartStageArea);
    DrawFaceTop(host, "Morvel Plugin Menu", cursor, StartStageBarWidth, StartStageItems);

    char text[MenuTextSize];
    host->DrawTextAt(LabelX, ItemY(StartItem), "Start Stage");

    if (const char* stage = StageName(mapId))
        std::snprintf(text, sizeof text, "Map: %s", stage);
    else
        std::snprintf(text, sizeof text, "Map: %d", static_cast<int>(mapId));
    host->DrawTextAt(LabelX, ItemY(MapItem), text);

    if (const char* car = CarName(carSlot))
        std::snprintf(text, sizeof text, "Car: %s", car);
    else
        std::snprintf(text, sizeof text, "Car: %d", static_cast<int>(carSlot));
    host->DrawTextAt(LabelX, ItemY(CarItem), text);

    std::snprintf(text, sizeof text, "Weather: %s", WeatherName(weather));
    host->DrawTextAt(LabelX, ItemY(WeatherItem), text);

    std::snprintf(text, sizeof text, "Tyre: %s", TyreName(tyre));
    host->DrawTextAt(LabelX, ItemY(TyreItem), text);
}

void Plugin::DrawSettingsPage() {
    SetPageArea(host, SettingsArea);
    host->SetMenuColour(DividerColour);
    FillBox(host, LeftDivider);
    FillBox(host, RightDivider);
    host->SetMenuColour(PictureColour);
    host->DrawHostItem(SettingsPicture, PictureX, PictureY);
    DrawFaceTop(host, "Morvel Plugin Settings", cursor, SettingsBarWidth, SettingsItems);

    for (int32_t item = 0; item < SettingsItems; ++item) {
        char value[MenuTextSize] = "";
        // No default: a SettingsItem without its case here does not compile.
        switch (static_cast<SettingsItem>(item)) {
            case TestItem: break;   // a label alone
            case EnableItem: std::snprintf(value, sizeof value, "%s", SwitchText(settings.PluginEnable)); break;
            case RaceItem: std::snprintf(value, sizeof value, "%s", SwitchText(settings.VisibleInRaces)); break;
            case ReplayItem: std::snprintf(value, sizeof value, "%s", SwitchText(settings.VisibleInReplays)); break;
            case ScaleItem: std::snprintf(value, sizeof value, "%.3f", settings.MorvelScale); break;
            case LayoutXItem: std::snprintf(value, sizeof value, "%.0f", settings.MorvelLayoutX); break;
            case LayoutYItem: std::snprintf(value, sizeof value, "%.0f", settings.MorvelLayoutY); break;
            case StepItem: std::snprintf(value, sizeof value, "%.0f", stepSizes[menuState.stepIndex]); break;
            case SaveItem:
                std::snprintf(value, sizeof value, "%s",
                              Confirmation(lastSelect, SaveItem, menuState.savedShownSince, "Settings are saved."));
                break;
            case LoadItem:
                std::snprintf(value, sizeof value, "%s",
                              Confirmation(lastSelect, LoadItem, menuState.loadedShownSince, "Settings are loaded."));
                break;
        }
        host->DrawTextAt(LabelX, ItemY(item), SettingsLabels[item]);
        host->DrawTextAt(ValueX, ItemY(item), value);
    }
}

void Plugin::HandleMenuInput(int32_t key, bool up, bool down, bool left, bool right, bool select) {
    // End test mode when the host reports a release of every key, or when the
    // player leaves the "Test" item sideways or with Escape.
    if (TestMode.on == 1) {
        bool nothing = key == 0 && !up && !down && !left && !right && !select;
        bool leaving = cursor == 0 && (left || right || key == EscapeKey);
        if (nothing || leaving) TestMode.on = 0;
    }

    // Remember the select. On the Start Stage page every choice sends the
    // cursor back to "Start Stage", so that a second select starts the stage.
    if (select) {
        lastSelect = cursor;
        if (page == StartStagePage && cursor != StartItem) {
            cursor = StartItem;
            return;
        }
    }

    // Move the cursor.
    const int32_t items = static_cast<int32_t>(menuState.itemCount);
    if (up)
        cursor = cursor <= 0 ? items - 1 : cursor - 1;
    else if (down)
        cursor = cursor + 1 >= items ? 0 : cursor + 1;

    // Switch the face; there are two, so left and right both toggle.
    if (cursor == 0 && (left || right)) page = page == StartStagePage ? SettingsPage : StartStagePage;

    // Act on the item.
    if (!select && !left && !right) return;
    if (page == StartStagePage)
        ActOnStartStageItem(left, right, select);
    else if (page == SettingsPage)
        ActOnSettingsItem(left, right, select);
}

void Plugin::ActOnStartStageItem(bool left, bool right, bool select) {
    if (!left && !right) {
        if (cursor == StartItem && select) StartStage();
        return;
    }
    switch (cursor) {
        case MapItem: mapId = NextNamed(mapId, left ? -1 : 1, LastMapId, StageName); break;
        case CarItem: carSlot = NextNamed(carSlot, left ? -1 : 1, LastCarSlot, CarName); break;
        case WeatherItem: weather = Cycle(weather, left, WeatherCount - 1); break;
        case TyreItem: tyre = Cycle(tyre, left, TyreCount - 1); break;
        default: break;
    }
}

bool StepScale(bool smaller, float step) {
    if (smaller) {
        // A scale of 0 or less would collapse the panel to nothing: such a
        // step is not taken.
        const float less = settings.MorvelScale - ScaleUnit * step;
        if (settings.MorvelScale < SmallestScale || !(less > 0.0f)) return false;
        settings.MorvelScale = less;
        return true;
    }
    if (settings.MorvelScale > LargestScale) return false;
    settings.MorvelScale += ScaleUnit * step;
    return true;
}

void Plugin::StartStage() {
    if (!StageName(mapId) || !CarName(carSlot)) return;
    int32_t stageWeather = weather >= 0 && weather < WeatherCount ? weather : InitialWeather;
    int32_t stageTyre = tyre >= 0 && tyre < TyreCount ? tyre : InitialTyre;
    host->BeginStage(mapId, carSlot, stageWeather, stageTyre, 0);
}

void Plugin::ActOnSettingsItem(bool left, bool right, bool select) {
    const bool sideways = left || right;
    const float step = stepSizes[menuState.stepIndex];
    // No default: a SettingsItem without its case here does not compile. A
    // cursor beyond the items matches none.
    switch (static_cast<SettingsItem>(cursor)) {
        case TestItem:
            // Sideways on "Test" has already switched the page.
            if (!sideways) {
                Toggle(TestMode.on);
                if (TestMode.on == 1) BuildPanel();
            }
            break;
        case EnableItem: Toggle(settings.PluginEnable); break;
        case RaceItem: Toggle(settings.VisibleInRaces); break;
        case ReplayItem: Toggle(settings.VisibleInReplays); break;
        case ScaleItem:
            if (!sideways) {
                cursor = 0;
            } else if (StepScale(left, step)) {
                BuildPanel();
            }
            break;
        case LayoutXItem:
        case LayoutYItem: {
            float& layout = cursor == LayoutXItem ? settings.MorvelLayoutX : settings.MorvelLayoutY;
            if (!sideways) {
                cursor = 0;
                break;
            }
            layout += left ? -step : step;
            BuildPanel();
            break;
        }
        case StepItem:
            if (sideways) menuState.stepIndex = Cycle(menuState.stepIndex, left, StepCount - 1);
            break;
        case SaveItem:
            // A new press starts its own confirmation, whatever an earlier
            // one left behind.
            if (select) menuState.savedShownSince = 0;
            SaveSettings(lastSelect);
            break;
        case LoadItem:
            if (select) menuState.loadedShownSince = 0;
            LoadSettings(lastSelect);
            break;
    }
}
