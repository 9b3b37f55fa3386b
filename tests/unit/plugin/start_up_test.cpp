// Start-up inside the host's call of the export, over the platform doubles:
// what it leaves of the host state that an earlier run left behind.
#include <gtest/gtest.h>

#include <morvel_version.h>  // made by CMake in the build

#include <filesystem>

#include "platform/log.h"
#include "plugin/export.h"
#include "support/game_folder.h"
#include "support/host_memory_double.h"
#include "support/log_double.h"
#include "support/modules_double.h"
#include "support/system_double.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"
#include "unit/plugin/recording_host.h"

namespace {

// A game folder of its own with an empty Plugins folder, and the first
// executable's signature in the host's memory. No d3d9.dll is loaded, so the
// plugin starts without its panel.
class StartUp : public testing::Test {
protected:
    void SetUp() override {
        system_double::Reset();
        modules_double::Reset();
        host_memory_double::Reset();
        log_double::Reset();
        host_memory_double::PutSignature(VariantOne);
        ASSERT_TRUE(folder.Enter());
    }

    void TearDown() override {
        hostPointers = {};
        telemetry = {};
        ASSERT_TRUE(folder.Leave());
    }

    GameFolder folder;
    RecordingHost host;
};

TEST_F(StartUp, ForgetsTheHostPointersAndTheTelemetryWithOrWithoutAFile) {
    for (const char* file : {"created", "read"}) {
        SCOPED_TRACE(file);
        hostPointers.gameObject = 0x1234;
        telemetry.stageTime = 5.0f;
        PluginInterface* plugin = TNW_CreatePlugin(&host);
        ASSERT_NE(plugin, nullptr);
        EXPECT_TRUE(system_double::shownBoxes.empty());
        EXPECT_TRUE(std::filesystem::exists("Plugins/MorvelPlugin.cfg"));
        EXPECT_EQ(hostPointers.gameObject, 0u);
        EXPECT_EQ(telemetry.stageTime, 0.0f);
        plugin->DeletingDestructor(1);
    }
}

// The one failure of start-up that shows no box is in the log.
TEST_F(StartUp, LogsItsVersionAndThatNoPanelCanBeDrawn) {
    PluginInterface* plugin = TNW_CreatePlugin(&host);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(log_double::startedPath, LogPath);
    const std::vector<std::string> expected = {
        "MorvelPlugin " MORVEL_VERSION,
        "Direct3DCreate9 could not be detoured: the menu works, but no panel is drawn."};
    EXPECT_EQ(log_double::lines, expected);
    plugin->DeletingDestructor(1);
}

}  // namespace
