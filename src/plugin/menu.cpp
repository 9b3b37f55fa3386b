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

const float stepSizes[kStepCount] = {1.0f, 10.0f, 100.0f};

namespace {

enum StartStageItem : int32_t { kStartItem, kMapItem, kCarItem, kWeatherItem, kTyreItem };
constexpr int32_t kStartStageItems = kTyreItem + 1;

// The Start Stage face's item count, the middle step, no confirmation running.
constexpr MenuState kMenuStateAtLoad = {kStartStageItems, 1, 0, 0};

constexpr int kMenuTextSize = 128;

enum SettingsItem : int32_t {
    kTestItem,
    kEnableItem,
    kRaceItem,
    kReplayItem,
    kScaleItem,
    kLayoutXItem,
    kLayoutYItem,
    kStepItem,
    kSaveItem,
    kLoadItem,
};

// Save and Load stay the last items: the count ends with them.
constexpr int32_t kSettingsItems = kLoadItem + 1;

const char* const kSettingsLabels[] = {
    "Test",                 // kTestItem
    "Plugin Enable",        // kEnableItem
    "on Race",              // kRaceItem
    "on Replay",            // kReplayItem
    "Scale",                // kScaleItem
    "Layout X",             // kLayoutXItem
    "Layout Y",             // kLayoutYItem
    "  Increase/Decrease",  // kStepItem
    "Save Settings",        // kSaveItem
    "Load Settings",        // kLoadItem
};
static_assert(std::size(kSettingsLabels) == kSettingsItems, "one label per SettingsItem");

// The highest map id and car slot the searches visit.
constexpr int32_t kLastMapId = 99;
constexpr int32_t kLastCarSlot = 8;

// The scale is changed by a thousandth of the step size, and only from
// inside these limits; one step may still carry it past them, but never to
// zero or below.
constexpr float kScaleUnit = 0.001f;
constexpr float kSmallestScale = 0.1f;
constexpr float kLargestScale = 4.0f;

float ItemY(int32_t item) { return kFirstItemY + kItemHeight * static_cast<float>(item); }

float BarY(int32_t item) { return kFirstBarY + kItemHeight * static_cast<float>(item); }

void Toggle(int32_t& flag) { flag = flag == 0 ? 1 : 0; }

// What both faces draw first, after their own background: the title, the
// selection bar on the cursor's item, and the item colour for what follows.
// The face's item count bounds the cursor from here on.
void DrawFaceTop(HostGame* host, const char* title, int32_t cursor, float barWidth, uint32_t items) {
    host->SetMenuColour(kTitleColour);
    host->SetTextStyle(kTitleStyle);
    host->DrawTextAt(kLabelX, kTitleY, title);
    host->DrawSelectionBar(kBarX, BarY(cursor), barWidth, kItemHeight);
    menuState.itemCount = items;
    host->SetMenuColour(kItemColour);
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
    if (now - shownSince < kConfirmationMilliseconds) return text;
    shownSince = 0;
    lastSelect = 0;
    return "";
}

// A failed save or load must not be confirmed; the panel is laid out again
// either way, as a failed load may have applied part of the file.
void SaveSettings(int32_t& lastSelect) {
    const bool failed = Failed(SaveConfigFile(kConfigPath, ParamTable));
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
    if (Failed(LoadConfigFile(kConfigPath, ParamTable))) {
        ShowMessageBox("LoadConfigFile Failed", "Info");
        lastSelect = 0;
    }
    BuildPanel(PositionWarnings::Shown);
}

}  // namespace

MenuState menuState = kMenuStateAtLoad;

void ResetMenuState() { menuState = kMenuStateAtLoad; }

void Plugin::DrawMenuPage() {
    // A file saved by another program since is loaded as "Load Settings"
    // loads it before the page shows the values, and confirmed there as a
    // select on it is, when that is the page shown.
    if (SettingsFileChanged()) {
        if (page == kSettingsPage) {
            lastSelect = kLoadItem;
            menuState.loadedShownSince = 0;
        }
        LoadSettings(lastSelect);
    }
    if (page == kStartStagePage)
        DrawStartStagePage();
    else if (page == kSettingsPage)
        DrawSettingsPage();
}

void Plugin::DrawStartStagePage() {
    SetPageArea(host, kStartStageArea);
    DrawFaceTop(host, "Morvel Plugin Menu", cursor, kStartStageBarWidth, kStartStageItems);

    char text[kMenuTextSize];
    host->DrawTextAt(kLabelX, ItemY(kStartItem), "Start Stage");

    if (const char* stage = StageName(mapId))
        std::snprintf(text, sizeof text, "Map: %s", stage);
    else
        std::snprintf(text, sizeof text, "Map: %d", static_cast<int>(mapId));
    host->DrawTextAt(kLabelX, ItemY(kMapItem), text);

    if (const char* car = CarName(carSlot))
        std::snprintf(text, sizeof text, "Car: %s", car);
    else
        std::snprintf(text, sizeof text, "Car: %d", static_cast<int>(carSlot));
    host->DrawTextAt(kLabelX, ItemY(kCarItem), text);

    std::snprintf(text, sizeof text, "Weather: %s", WeatherName(weather));
    host->DrawTextAt(kLabelX, ItemY(kWeatherItem), text);

    std::snprintf(text, sizeof text, "Tyre: %s", TyreName(tyre));
    host->DrawTextAt(kLabelX, ItemY(kTyreItem), text);
}

void Plugin::DrawSettingsPage() {
    SetPageArea(host, kSettingsArea);
    host->SetMenuColour(kDividerColour);
    FillBox(host, kLeftDivider);
    FillBox(host, kRightDivider);
    host->SetMenuColour(kPictureColour);
    host->DrawHostItem(kSettingsPicture, kPictureX, kPictureY);
    DrawFaceTop(host, "Morvel Plugin Settings", cursor, kSettingsBarWidth, kSettingsItems);

    for (int32_t item = 0; item < kSettingsItems; ++item) {
        char value[kMenuTextSize] = "";
        // No default: a SettingsItem without its case here does not compile.
        switch (static_cast<SettingsItem>(item)) {
            case kTestItem: break;  // a label alone
            case kEnableItem: std::snprintf(value, sizeof value, "%s", SwitchText(settings.PluginEnable)); break;
            case kRaceItem: std::snprintf(value, sizeof value, "%s", SwitchText(settings.VisibleInRaces)); break;
            case kReplayItem: std::snprintf(value, sizeof value, "%s", SwitchText(settings.VisibleInReplays)); break;
            case kScaleItem: std::snprintf(value, sizeof value, "%.3f", settings.MorvelScale); break;
            case kLayoutXItem: std::snprintf(value, sizeof value, "%.0f", settings.MorvelLayoutX); break;
            case kLayoutYItem: std::snprintf(value, sizeof value, "%.0f", settings.MorvelLayoutY); break;
            case kStepItem: std::snprintf(value, sizeof value, "%.0f", stepSizes[menuState.stepIndex]); break;
            case kSaveItem:
                std::snprintf(value, sizeof value, "%s",
                              Confirmation(lastSelect, kSaveItem, menuState.savedShownSince, "Settings are saved."));
                break;
            case kLoadItem:
                std::snprintf(value, sizeof value, "%s",
                              Confirmation(lastSelect, kLoadItem, menuState.loadedShownSince, "Settings are loaded."));
                break;
        }
        host->DrawTextAt(kLabelX, ItemY(item), kSettingsLabels[item]);
        host->DrawTextAt(kValueX, ItemY(item), value);
    }
}

void Plugin::HandleMenuInput(int32_t key, bool up, bool down, bool left, bool right, bool select) {
    // End test mode when the host reports a release of every key, or when the
    // player leaves the "Test" item sideways or with Escape.
    if (TestMode.on == 1) {
        bool nothing = key == 0 && !up && !down && !left && !right && !select;
        bool leaving = cursor == 0 && (left || right || key == kEscapeKey);
        if (nothing || leaving) TestMode.on = 0;
    }

    // Remember the select. On the Start Stage page every choice sends the
    // cursor back to "Start Stage", so that a second select starts the stage.
    if (select) {
        lastSelect = cursor;
        if (page == kStartStagePage && cursor != kStartItem) {
            cursor = kStartItem;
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
    if (cursor == 0 && (left || right)) page = page == kStartStagePage ? kSettingsPage : kStartStagePage;

    // Act on the item.
    if (!select && !left && !right) return;
    if (page == kStartStagePage)
        ActOnStartStageItem(left, right, select);
    else if (page == kSettingsPage)
        ActOnSettingsItem(left, right, select);
}

void Plugin::ActOnStartStageItem(bool left, bool right, bool select) {
    if (!left && !right) {
        if (cursor == kStartItem && select) StartStage();
        return;
    }
    switch (cursor) {
        case kMapItem: mapId = NextNamed(mapId, left ? -1 : 1, kLastMapId, StageName); break;
        case kCarItem: carSlot = NextNamed(carSlot, left ? -1 : 1, kLastCarSlot, CarName); break;
        case kWeatherItem: weather = Cycle(weather, left, kWeatherCount - 1); break;
        case kTyreItem: tyre = Cycle(tyre, left, kTyreCount - 1); break;
        default: break;
    }
}

bool StepScale(bool smaller, float step) {
    if (smaller) {
        // A scale of 0 or less would collapse the panel to nothing: such a
        // step is not taken.
        const float less = settings.MorvelScale - kScaleUnit * step;
        if (settings.MorvelScale < kSmallestScale || !(less > 0.0f)) return false;
        settings.MorvelScale = less;
        return true;
    }
    if (settings.MorvelScale > kLargestScale) return false;
    settings.MorvelScale += kScaleUnit * step;
    return true;
}

void Plugin::StartStage() {
    if (!StageName(mapId) || !CarName(carSlot)) return;
    int32_t stageWeather = weather >= 0 && weather < kWeatherCount ? weather : kInitialWeather;
    int32_t stageTyre = tyre >= 0 && tyre < kTyreCount ? tyre : kInitialTyre;
    host->BeginStage(mapId, carSlot, stageWeather, stageTyre, 0);
}

void Plugin::ActOnSettingsItem(bool left, bool right, bool select) {
    const bool sideways = left || right;
    const float step = stepSizes[menuState.stepIndex];
    // No default: a SettingsItem without its case here does not compile. A
    // cursor beyond the items matches none.
    switch (static_cast<SettingsItem>(cursor)) {
        case kTestItem:
            // Sideways on "Test" has already switched the page.
            if (!sideways) {
                Toggle(TestMode.on);
                if (TestMode.on == 1) BuildPanel();
            }
            break;
        case kEnableItem: Toggle(settings.PluginEnable); break;
        case kRaceItem: Toggle(settings.VisibleInRaces); break;
        case kReplayItem: Toggle(settings.VisibleInReplays); break;
        case kScaleItem:
            if (!sideways) {
                cursor = 0;
            } else if (StepScale(left, step)) {
                BuildPanel();
            }
            break;
        case kLayoutXItem:
        case kLayoutYItem: {
            float& layout = cursor == kLayoutXItem ? settings.MorvelLayoutX : settings.MorvelLayoutY;
            if (!sideways) {
                cursor = 0;
                break;
            }
            layout += left ? -step : step;
            BuildPanel();
            break;
        }
        case kStepItem:
            if (sideways) menuState.stepIndex = Cycle(menuState.stepIndex, left, kStepCount - 1);
            break;
        case kSaveItem:
            // A new press starts its own confirmation, whatever an earlier
            // one left behind.
            if (select) menuState.savedShownSince = 0;
            SaveSettings(lastSelect);
            break;
        case kLoadItem:
            if (select) menuState.loadedShownSince = 0;
            LoadSettings(lastSelect);
            break;
    }
}
