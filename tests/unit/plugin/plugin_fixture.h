#pragma once
// A fresh Plugin over a recording host, with the menu's module-level state,
// the settings the menu touches and the platform double as at load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "plugin/menu.h"
#include "plugin/plugin.h"
#include "plugin/settings_watch.h"
#include "support/graphics_double.h"
#include "support/system_double.h"
#include "telemetry/test_mode.h"
#include "unit/plugin/recording_host.h"

class PluginTest : public ::testing::Test {
public:
    void SetUp() override {
        system_double::Reset();
        graphics_double::Reset();  // the menu lays the panel out again
        ResetTestMode();
        ResetMenuState();
        ResetSettingsWatch();
        settings.PluginEnable = 1;
        settings.VisibleInRaces = 1;
        settings.VisibleInReplays = 1;
        settings.MorvelScale = 1.0f;
        settings.MorvelLayoutX = 0.0f;
        settings.MorvelLayoutY = 580.0f;
    }

    // One DrawMenuPage, returning only its calls.
    std::vector<std::string> DrawMenu() {
        host.calls.clear();
        plugin.DrawMenuPage();
        return host.calls;
    }

    std::vector<std::string> DrawResults() {
        host.calls.clear();
        plugin.DrawResultsPage();
        return host.calls;
    }

    // Puts the cursor on an item of a page as the player would find it: the
    // page drawn once, so that the item count is the page's own.
    void Open(int32_t page, int32_t item) {
        plugin.page = page;
        plugin.cursor = item;
        DrawMenu();
        host.calls.clear();
    }

    void Up() { plugin.HandleMenuInput(0, true, false, false, false, false); }
    void Down() { plugin.HandleMenuInput(0, false, true, false, false, false); }
    void Left() { plugin.HandleMenuInput(0, false, false, true, false, false); }
    void Right() { plugin.HandleMenuInput(0, false, false, false, true, false); }
    void Select() { plugin.HandleMenuInput(0, false, false, false, false, true); }
    void Key(int32_t key) { plugin.HandleMenuInput(key, false, false, false, false, false); }
    void Nothing() { plugin.HandleMenuInput(0, false, false, false, false, false); }

    // The value text drawn beside a Settings item on one frame.
    std::string SettingsValue(int32_t item) {
        DrawMenu();
        std::vector<std::string> values = host.TextsAt(270.0f, 70.0f + 21.0f * static_cast<float>(item));
        return values.empty() ? "<none>" : values.front();
    }

    RecordingHost host;
    Plugin plugin{&host};
};
