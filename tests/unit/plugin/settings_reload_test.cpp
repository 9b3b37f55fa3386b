// A settings file saved by another program while the game runs: loaded at the
// next frame of the plugin's menu page as "Load Settings" loads it, never in a
// race or a replay, with at most one look at the file's time a second, and
// never after the plugin's own save. The file's time is the system double's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/settings.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "panel/render_proc.h"
#include "plugin/settings_watch.h"
#include "support/file_bytes.h"
#include "support/game_folder.h"
#include "support/graphics_double.h"
#include "support/system_double.h"
#include "telemetry/sampling.h"
#include "unit/plugin/plugin_fixture.h"

namespace {

constexpr int32_t kLayoutX = 5, kSave = 8, kLoad = 9;
const char* const kStartFile = "[Dimension]\n    MorvelLayoutX       = 30.0\n";

class SettingsReload : public PluginTest {
public:
    void SetUp() override {
        PluginTest::SetUp();
        ASSERT_TRUE(folder.Enter());
        WriteFileBytes(ConfigPath, kStartFile);
        ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
        panel.PanelDevice = reinterpret_cast<GraphicsDevice*>(0x1000);
        graphics_double::Reset();
        system_double::tickCount = 1000;
        telemetry = {};
        WatchSettingsFile();
        Open(SettingsPage, 0);
        system_double::fileStampLooks = 0;
    }

    void TearDown() override {
        ReleasePanel();
        ResetSettingsWatch();
        ASSERT_TRUE(folder.Leave());
    }

    // A text editor saves the file: its bytes and its time change.
    static void EditorSaves(const std::string& text) {
        WriteFileBytes(ConfigPath, text);
        ++system_double::fileStamp.writeTime;
    }

    // One frame of the menu page, a tenth of a second after the last.
    void MenuFrame() {
        system_double::tickCount += 100;
        DrawMenu();
    }

    static int Rebuilds() {
        int fonts = 0;
        for (const graphics_double::Record& record : graphics_double::calls)
            if (record.call == graphics_double::Call::CreateFont) ++fonts;
        return fonts;
    }

    GameFolder folder;
};

TEST_F(SettingsReload, AFileSavedByAnotherProgramIsLoadedAtTheNextMenuFrameAsLoadSettingsLoadsIt) {
    EditorSaves("[Dimension]\n    MorvelLayoutX       = 200.0\n    MorvelLayoutY       = far\n");
    system_double::tickCount += 1000;
    DrawMenu();

    // The file's values, its boxes as the reader shows them, the panel laid
    // out again, and the load confirmed as a select on "Load Settings" is.
    EXPECT_EQ(settings.MorvelLayoutX, 200.0f);
    ASSERT_EQ(system_double::shownBoxes.size(), 2u);
    EXPECT_EQ(system_double::shownBoxes[0].title, "Error");
    EXPECT_EQ(Rebuilds(), 1);
    EXPECT_EQ(host.TextsAt(270.0f, 70.0f + 21.0f * kLayoutX), std::vector<std::string>{"200"});
    MenuFrame();
    EXPECT_EQ(SettingsValue(kLoad), "Settings are loaded.");

    // Loaded once: the next frames find the file as it was.
    graphics_double::ClearCalls();
    system_double::shownBoxes.clear();
    for (int frame = 0; frame < 30; ++frame) MenuFrame();
    EXPECT_EQ(Rebuilds(), 0);
    EXPECT_TRUE(system_double::shownBoxes.empty());
}

TEST_F(SettingsReload, TheFileIsLookedAtAtMostOnceASecondAndNeverInARaceOrAReplay) {
    struct Case {
        const char* what;
        int32_t gameState;
        bool frames;  // the game's frames run too
        uint64_t looks;  // in three seconds
    };
    const Case cases[] = {
        {"the game's menus", 0, false, 3},
        {"the game's menus, with its frames", 0, true, 3},
        {"a race", GameRace, true, 0},
        {"a replay", GameReplay, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        telemetry.gameState = c.gameState;
        EditorSaves("[Dimension]\n    MorvelLayoutX       = 200.0\n");
        for (int frame = 0; frame < 30; ++frame) {
            if (c.frames) RenderProc(nullptr);
            MenuFrame();
        }
        EXPECT_EQ(system_double::fileStampLooks, c.looks);
        EXPECT_EQ(settings.MorvelLayoutX, c.looks > 0 ? 200.0f : 30.0f);
    }
}

TEST_F(SettingsReload, ThePluginsOwnSaveIsNotLoadedAgain) {
    plugin.cursor = kLayoutX;
    plugin.HandleMenuInput(0, false, false, false, true, false);  // Layout X + 10
    plugin.cursor = kSave;
    plugin.HandleMenuInput(0, false, false, false, false, true);
    ASSERT_TRUE(system_double::shownBoxes.empty());

    // The menu moves the panel on after the save; no frame takes it back.
    plugin.cursor = kLayoutX;
    plugin.HandleMenuInput(0, false, false, false, true, false);
    graphics_double::ClearCalls();
    for (int frame = 0; frame < 30; ++frame) MenuFrame();
    EXPECT_EQ(settings.MorvelLayoutX, 50.0f);
    EXPECT_EQ(Rebuilds(), 0);
}

TEST_F(SettingsReload, AFileThatIsGoneIsNotLoadedAndLoadedAgainWhenItComesBack) {
    system_double::fileStamp.found = false;
    for (int frame = 0; frame < 20; ++frame) MenuFrame();
    EXPECT_TRUE(system_double::shownBoxes.empty()) << system_double::shownBoxes[0];
    EXPECT_EQ(Rebuilds(), 0);

    system_double::fileStamp.found = true;
    EditorSaves("[Dimension]\n    MorvelLayoutX       = 70.0\n");
    for (int frame = 0; frame < 10; ++frame) MenuFrame();
    EXPECT_EQ(settings.MorvelLayoutX, 70.0f);
    EXPECT_TRUE(system_double::shownBoxes.empty()) << system_double::shownBoxes[0];
}

}  // namespace
