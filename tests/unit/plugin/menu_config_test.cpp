// "Save Settings" and "Load Settings" on a real configuration file, their
// confirmations over the tick count, and the panel rebuilds the menu asks for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/param_table.h"
#include "config/settings.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "plugin/menu.h"
#include "support/game_folder.h"
#include "support/graphics_double.h"
#include "support/system_double.h"
#include "unit/plugin/plugin_fixture.h"
#include "support/file_bytes.h"

namespace {

// These are row numbers on the settings page, counted from "Test" at 0, and must follow the order
// in which the menu draws its items.
constexpr int32_t kScale = 4, kLayoutX = 5, kLayoutY = 6, kStep = 7, kSave = 8, kLoad = 9;

// The value of the line that sets key, as a number.
double ConfigNumber(const std::string& config, const std::string& key) {
    // The first line that starts with key after any blanks and contains an equals sign wins. The
    // match is on the beginning of the line only, so key should not also begin an earlier
    // setting's name. A result of -1 means not found, so it is no use for a setting that may
    // really be -1.
    std::istringstream lines(config);
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        size_t equals = line.find('=', start);
        if (equals != std::string::npos) return std::strtod(line.c_str() + equals + 1, nullptr);
    }
    return -1.0;
}

// A game folder of its own with a Plugins folder, the configuration created
// in it as at start-up, and a device for the panel so that every rebuild
// shows as a new font.
class MenuWithConfig : public PluginTest {
public:
    void SetUp() override {
        PluginTest::SetUp();
        ASSERT_TRUE(folder.Enter());
        ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
        ASSERT_TRUE(system_double::shownBoxes.empty());
        panel.PanelDevice = reinterpret_cast<GraphicsDevice*>(0x1000);
        graphics_double::Reset();
        system_double::tickCount = 1000;
    }

    void TearDown() override {
        ReleasePanel();
        ASSERT_TRUE(folder.Leave());
    }

    // Each layout build asks for one font, so the font creations since the last ClearCalls give
    // the number of builds.
    int Rebuilds() const {
        int fonts = 0;
        for (const graphics_double::Record& record : graphics_double::calls)
            if (record.call == graphics_double::Call::CreateFont) ++fonts;
        return fonts;
    }

    // The value text beside an item on a frame drawn at the given tick.
    std::string ValueAt(int32_t item, uint32_t tick) {
        // The tick is set before the page is drawn, and the drawing itself has an effect: the
        // first frame after a Select starts the confirmation's count. The order of ValueAt calls
        // therefore matters.
        system_double::tickCount = tick;
        return SettingsValue(item);
    }

    GameFolder folder;
};

TEST_F(MenuWithConfig, SaveWritesTheMenuChangesAndLoadUndoesUnsavedOnes) {
    Open(SettingsPage, kLayoutX);
    Right();
    ASSERT_EQ(settings.MorvelLayoutX, 40.0f);
    plugin.cursor = kSave;
    Select();
    EXPECT_EQ(ConfigNumber(ReadFileBytes("Plugins/MorvelPlugin.cfg"), "MorvelLayoutX"), 40.0);

    plugin.cursor = kLayoutX;
    Right();
    Right();
    plugin.cursor = kLoad;
    Select();
    EXPECT_EQ(settings.MorvelLayoutX, 40.0f);
    EXPECT_TRUE(system_double::shownBoxes.empty());
}

// A setting the menu changes is one of the menu's settings (menu_settings.cpp):
// a save gives it a line in a file that has none, or the change is lost at
// the next start. Each item before Save and Load is pressed once, and every
// setting that moved must then stand in the saved file.
TEST_F(MenuWithConfig, EverySettingTheMenuChangesIsSavedIntoAFileWithoutItsLine) {
    WriteFileBytes("Plugins/MorvelPlugin.cfg", "; no settings\n");
    ASSERT_EQ(LoadConfigFile(ConfigPath, ParamTable), ConfigResult::Ok);
    const Settings before = settings;
    for (int32_t item = 1; item < kSave; ++item) {
        Open(SettingsPage, item);
        Right();
    }
    plugin.cursor = kSave;
    Select();
    const std::string saved = ReadFileBytes("Plugins/MorvelPlugin.cfg");

    int changed = 0;
    for (const ParamEntry* row = ParamTable; row->kind != ParamKind::END; ++row) {
        if (row->setting == nullptr) continue;
        const size_t offset = static_cast<size_t>(static_cast<const char*>(row->setting) -
                                                  reinterpret_cast<const char*>(&settings));
        if (std::memcmp(reinterpret_cast<const char*>(&before) + offset, row->setting, sizeof(int32_t)) == 0) continue;
        ++changed;
        EXPECT_NE(saved.find(std::string("\n") + row->indent + row->name), std::string::npos)
            << row->name << " changed but is not saved:\n" << saved;
    }
    EXPECT_GT(changed, 0);
}

TEST_F(MenuWithConfig, SelectShowsTheConfirmationFor2100MillisecondsFromTheNextFrame) {
    struct Case {
        int32_t item;
        const char* confirmation;
    };
    for (const Case& c : {Case{kSave, "Settings are saved."}, Case{kLoad, "Settings are loaded."}}) {
        Open(SettingsPage, c.item);
        system_double::tickCount = 1000;
        Select();
        EXPECT_EQ(ValueAt(c.item, 5000), "") << "the first frame starts the count";
        EXPECT_EQ(ValueAt(c.item, 5001), c.confirmation);
        EXPECT_EQ(ValueAt(c.item, 7099), c.confirmation);
        EXPECT_EQ(ValueAt(c.item, 7100), "");
        EXPECT_EQ(plugin.lastSelect, 0);
        EXPECT_EQ(ValueAt(c.item, 7101), "");
    }
}

TEST_F(MenuWithConfig, SavesAndLoadsThroughLeftOrRightAreNotConfirmed) {
    Open(SettingsPage, kSave);
    Right();
    Open(SettingsPage, kLoad);
    Left();
    for (uint32_t tick : {2000u, 2100u, 3000u}) {
        EXPECT_EQ(ValueAt(kSave, tick), "");
        EXPECT_EQ(ValueAt(kLoad, tick), "");
    }
    EXPECT_TRUE(system_double::shownBoxes.empty());
}

TEST_F(MenuWithConfig, ASecondSaveIsConfirmedWhateverTheFirstLeftBehind) {
    // A save confirmed, then a load pressed while it still shows, so that the
    // save's count is never finished.
    Open(SettingsPage, kSave);
    Select();
    EXPECT_EQ(ValueAt(kSave, 5000), "");
    EXPECT_EQ(ValueAt(kSave, 6000), "Settings are saved.");
    plugin.cursor = kLoad;
    Select();
    EXPECT_EQ(ValueAt(kLoad, 6100), "");
    EXPECT_EQ(ValueAt(kLoad, 6200), "Settings are loaded.");

    plugin.cursor = kSave;
    system_double::tickCount = 20000;
    Select();
    EXPECT_EQ(ValueAt(kSave, 20000), "");
    EXPECT_EQ(ValueAt(kSave, 20100), "Settings are saved.");
}

TEST_F(MenuWithConfig, FailedSaveOrLoadShowsAnInfoBoxAndNoConfirmation) {
    system_double::replaceSucceeds = false;
    Open(SettingsPage, kSave);
    Select();
    EXPECT_EQ(system_double::shownBoxes, (std::vector<ShownBox>{{"SaveConfigFile Failed", "Info"}}));
    EXPECT_EQ(plugin.lastSelect, 0);
    EXPECT_EQ(ValueAt(kSave, 5000), "");
    EXPECT_EQ(ValueAt(kSave, 5001), "");
    EXPECT_EQ(Rebuilds(), 1) << "the panel is laid out again all the same";

    system_double::shownBoxes.clear();
    ASSERT_EQ(std::remove("Plugins/MorvelPlugin.cfg"), 0);
    settings.MorvelLayoutX = 55.0f;
    plugin.cursor = kLoad;
    Select();
    EXPECT_EQ(system_double::shownBoxes, (std::vector<ShownBox>{{"LoadConfigFile Failed", "Info"}}));
    EXPECT_EQ(settings.MorvelLayoutX, 55.0f);
    EXPECT_EQ(ValueAt(kLoad, 5000), "");
    EXPECT_EQ(ValueAt(kLoad, 5001), "");
    EXPECT_EQ(Rebuilds(), 2);
}

// Gauges that share a cell are told of when the file may have moved them,
// and not again at each step of the scale or the placement, which move no
// gauge to another cell.
TEST_F(MenuWithConfig, OnlyALoadTellsOfGaugesThatShareACell) {
    const std::string created = ReadFileBytes(ConfigPath);
    std::string file = created;
    const std::string gear = "    Gear                = 1 ";
    ASSERT_NE(file.find(gear), std::string::npos);
    file.replace(file.find(gear), gear.size(), "    Gear                = 0 ");
    WriteFileBytes(ConfigPath, file);

    Open(SettingsPage, kLoad);
    Select();
    const std::vector<ShownBox> shared = {{"Position Repetition\n\"ShiftUpLight\" and \"Gear\"", "Warning"}};
    EXPECT_EQ(system_double::shownBoxes, shared);

    system_double::shownBoxes.clear();
    const int32_t steps[] = {kScale, kLayoutX, kLayoutY, kSave};
    for (int32_t item : steps) {
        Open(SettingsPage, item);
        Right();
    }
    Open(SettingsPage, 0);
    Select();  // test mode on
    EXPECT_TRUE(system_double::shownBoxes.empty()) << system_double::shownBoxes[0];
    EXPECT_EQ(Rebuilds(), 6);

    // The table keeps the last value text read as its default: the created
    // file read again gives it back for the tests after this one.
    WriteFileBytes(ConfigPath, created);
    ASSERT_EQ(LoadConfigFile(ConfigPath, ParamTable), ConfigResult::Ok);
}

TEST_F(MenuWithConfig, PanelIsLaidOutAgainAfterEveryChangeThatMovesOrShowsIt) {
    struct Case {
        const char* what;
        int32_t item;
        void (PluginTest::*press)();
        int rebuilds;
    };
    const Case cases[] = {
        {"scale up", kScale, &PluginTest::Right, 1},
        {"scale down", kScale, &PluginTest::Left, 1},
        {"layout x", kLayoutX, &PluginTest::Left, 1},
        {"layout y", kLayoutY, &PluginTest::Right, 1},
        {"test mode on", 0, &PluginTest::Select, 1},
        {"test mode off", 0, &PluginTest::Select, 0},
        {"a switch", 1, &PluginTest::Select, 0},
        {"the step size", kStep, &PluginTest::Right, 0},
        {"select on a layout item", kLayoutX, &PluginTest::Select, 0},
        {"save", kSave, &PluginTest::Select, 1},
        {"load", kLoad, &PluginTest::Right, 1},
    };
    for (const Case& c : cases) {
        Open(SettingsPage, c.item);
        graphics_double::ClearCalls();
        (this->*c.press)();
        EXPECT_EQ(Rebuilds(), c.rebuilds) << c.what;
    }
    EXPECT_TRUE(system_double::shownBoxes.empty());
}

}  // namespace
