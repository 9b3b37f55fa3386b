// Which device the panel lives on when other tools create devices of their
// own: the game's device keeps it, a throw-away takes it only while nobody
// else holds the panel's device, and a device that waits is settled at a
// frame. References are counted by the graphics double as Direct3D counts
// them: the test sets those of each device's maker, the double adds those of
// the panel's objects (a font that has drawn holds glyph textures too).
#include <string>
#include <vector>

#include "config/config_file.h"
#include "panel/device_choice.h"
#include "panel/device_loss.h"
#include "support/file_bytes.h"
#include "support/game_folder.h"
#include "unit/panel/panel_fixture.h"

namespace {

using graphics_double::Call;

GraphicsDevice* const kGame = static_cast<GraphicsDevice*>(kDevice);
GraphicsDevice* const kThrowaway = reinterpret_cast<GraphicsDevice*>(0xD3D90100u);
GraphicsDevice* const kOther = reinterpret_cast<GraphicsDevice*>(0xD3D90200u);

class DeviceChoice : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        TestMode.on = 1;  // every frame draws the panel
    }

    void TearDown() override {
        ReleasePanel();
        EXPECT_EQ(graphics_double::PanelHolds(kGame), 0);
        EXPECT_EQ(graphics_double::PanelHolds(kThrowaway), 0);
        EXPECT_EQ(graphics_double::LiveObjects(), 0);
        PanelTest::TearDown();
    }

    // A device made by its creator, who holds it, handed to InitProc as the
    // hook chain hands it.
    static int32_t Create(GraphicsDevice* device) {
        graphics_double::SetHeldByOthers(device, 1);
        return InitProc(device);
    }
    static void Released(GraphicsDevice* device) { graphics_double::SetHeldByOthers(device, 0); }

    // One frame of the game; returns the drawing calls it made.
    static std::string Frame() {
        graphics_double::ClearCalls();
        EXPECT_EQ(RenderProc(nullptr), 0);
        return graphics_double::DrawingLog();
    }

    // The devices that the live objects were made on, each once.
    static std::vector<GraphicsDevice*> DevicesWithObjects() {
        std::vector<GraphicsDevice*> devices;
        for (const auto& object : graphics_double::objects) {
            if (object.released) continue;
            bool known = false;
            for (GraphicsDevice* device : devices) known = known || device == object.device;
            if (!known) devices.push_back(object.device);
        }
        return devices;
    }
};

TEST_F(DeviceChoice, AThrowAwayMadeBeforeTheGamesDeviceLeavesThePanelToIt) {
    // Released at once, before the game makes its device: the game's takes
    // the panel when it comes.
    ASSERT_EQ(Create(kThrowaway), 0);
    Released(kThrowaway);
    ASSERT_EQ(Create(kGame), 0);
    EXPECT_EQ(DevicesWithObjects(), std::vector<GraphicsDevice*>{kGame});
    EXPECT_TRUE(IsPanelDevice(kGame));
    EXPECT_NE(Frame(), "");
    EXPECT_EQ(DevicesWithObjects(), std::vector<GraphicsDevice*>{kGame});
}

TEST_F(DeviceChoice, AThrowAwayStillAliveWhenTheGameMakesItsDeviceGivesWayAtTheNextFrames) {
    struct Case {
        const char* what;
        int32_t gameHolds;  // the game's references once it has loaded its scene
        int32_t tiedFrames;  // frames that draw nothing before the throw-away is let go
    };
    const Case cases[] = {
        {"the game's device holds no more than the throw-away", 1, 2},
        {"the game has made its resources on its device", 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_EQ(Create(kThrowaway), 0);
        ASSERT_EQ(Create(kGame), 0);
        // The game's device waits, kept alive by the panel; nothing is made
        // on it on the creating thread.
        EXPECT_EQ(graphics_double::PanelHolds(kGame), 1);
        EXPECT_EQ(DevicesWithObjects(), std::vector<GraphicsDevice*>{kThrowaway});
        EXPECT_FALSE(IsPanelDevice(kGame));

        graphics_double::SetHeldByOthers(kGame, c.gameHolds);
        for (int32_t frame = 0; frame < c.tiedFrames; ++frame) EXPECT_EQ(Frame(), "") << "frame " << frame;

        // Once the throw-away is let go (or at once, when the game holds its
        // device more), the frame moves the panel and draws on the game's.
        Released(kThrowaway);
        EXPECT_NE(Frame(), "");
        EXPECT_EQ(DevicesWithObjects(), std::vector<GraphicsDevice*>{kGame});
        EXPECT_EQ(graphics_double::PanelHolds(kGame), 0);
        EXPECT_TRUE(IsPanelDevice(kGame));
        ReleasePanel();
    }
}

TEST_F(DeviceChoice, AThrowAwayMadeAfterTheGamesDeviceTakesNothing) {
    struct Case {
        const char* what;
        bool frameBefore;  // a frame of the game came before the throw-away
    };
    for (const Case& c : {Case{"in a race", true}, Case{"before the game's first frame", false}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_EQ(Create(kGame), 0);
        if (c.frameBefore) EXPECT_NE(Frame(), "");
        const size_t objectsBefore = graphics_double::objects.size();
        graphics_double::ClearCalls();

        // The throw-away's thread neither makes nor releases anything.
        ASSERT_EQ(Create(kThrowaway), 0);
        EXPECT_TRUE(graphics_double::calls.empty());
        EXPECT_EQ(graphics_double::objects.size(), objectsBefore);
        EXPECT_FALSE(IsPanelDevice(kThrowaway));
        EXPECT_EQ(graphics_double::PanelHolds(kThrowaway), c.frameBefore ? 0 : 1);

        // Its maker lets it go; the game's frames draw the panel on the game's
        // device throughout.
        Released(kThrowaway);
        EXPECT_NE(Frame(), "");
        EXPECT_EQ(graphics_double::PanelHolds(kThrowaway), 0);
        EXPECT_EQ(DevicesWithObjects(), std::vector<GraphicsDevice*>{kGame});
        EXPECT_TRUE(IsPanelDevice(kGame));
        ReleasePanel();
    }
}

// The game gives its device up to make a new one. Its font has drawn, so it
// holds glyph textures on the old device: they are the panel's own too, and
// the new device takes the panel.
TEST_F(DeviceChoice, TheGamesNewDeviceTakesThePanelFromTheOneItGaveUp) {
    ASSERT_EQ(Create(kGame), 0);
    EXPECT_NE(Frame(), "");
    EXPECT_NE(Frame(), "");
    Released(kGame);
    ASSERT_EQ(Create(kOther), 0);
    EXPECT_EQ(DevicesWithObjects(), std::vector<GraphicsDevice*>{kOther});
    EXPECT_NE(Frame(), "");
    EXPECT_EQ(DevicesWithObjects(), std::vector<GraphicsDevice*>{kOther});
}

TEST_F(DeviceChoice, AFailedDeviceAndABusyFrameLeaveThePanelAsItIs) {
    ASSERT_EQ(Create(kGame), 0);
    const int32_t live = graphics_double::LiveObjects();
    EXPECT_LT(InitProc(nullptr), 0);
    EXPECT_EQ(graphics_double::LiveObjects(), live);
    EXPECT_TRUE(IsPanelDevice(kGame));

    // While InitProc holds the device lock on another thread, a frame draws
    // nothing rather than wait; the next one draws again.
    {
        PanelDeviceGuard creating(PanelDeviceGuard::Mode::Wait);
        EXPECT_EQ(Frame(), "");
    }
    EXPECT_NE(Frame(), "");
}

TEST_F(DeviceChoice, ReleaseGivesBackTheHoldOnAWaitingDevice) {
    ASSERT_EQ(Create(kThrowaway), 0);
    ASSERT_EQ(Create(kGame), 0);
    ASSERT_EQ(graphics_double::PanelHolds(kGame), 1);
    ReleasePanel();
    EXPECT_EQ(graphics_double::PanelHolds(kGame), 0);
    EXPECT_FALSE(IsPanelDevice(kThrowaway));
}

// A Reset to another screen mode: the derived scale and height follow the new
// back buffer, and the panel is laid out for them at once.
TEST_F(DeviceChoice, AResetToAnotherHeightLaysThePanelOutForIt) {
    GameFolder game;
    ASSERT_TRUE(game.Enter());
    WriteFileBytes(ConfigPath, "");  // sets nothing: scale and height follow the screen
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    ASSERT_EQ(Create(kGame), 0);
    graphics_double::backBuffer = {1024, 768};
    PanelDeviceLost();
    PanelDeviceReset();
    EXPECT_EQ(settings.MorvelScale, 1.0f) << "the same height: nothing changes";

    graphics_double::backBuffer = {1440, 1080};
    PanelDeviceLost();
    graphics_double::ClearCalls();
    PanelDeviceReset();
    EXPECT_EQ(settings.MorvelScale, 1.40625f);
    EXPECT_EQ(settings.MorvelLayoutY, 815.625f);
    ASSERT_FALSE(graphics_double::calls.empty());
    bool fontForTheNewHeight = false;
    for (const auto& call : graphics_double::calls)
        fontForTheNewHeight = fontForTheNewHeight || (call.call == Call::CreateFont && call.font.height == 24);
    EXPECT_TRUE(fontForTheNewHeight);
    EXPECT_EQ(panel.PanelBackground.from.y, 815.625f + 176.0f * 1.40625f / 2);
    EXPECT_NE(Frame(), "");
    EXPECT_TRUE(game.Leave());
}

}  // namespace
