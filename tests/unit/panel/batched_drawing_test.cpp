// Frames on a D3DX whose line drawers cannot draw: from the first failed Draw
// on, the device's frames are drawn batched, and they show what the line
// drawers would have drawn: every stroke as a band of its drawer's width,
// every text in its box, nothing twice and nothing left out.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "panel/batched_frame.h"
#include "panel/device_loss.h"
#include "platform/log.h"
#include "support/log_double.h"
#include "unit/panel/panel_fixture.h"

namespace {

using graphics_double::Call;
using graphics_double::Record;

constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001u);  // E_NOTIMPL, as Wine's Draw answers

// What a frame put on the screen, however it was drawn: each stroke as the
// rectangle it covers, each text with its box, in the order of drawing
// within each kind.
struct Picture {
    std::vector<std::string> bands;
    std::vector<std::string> texts;
};

std::string Rectangle(float left, float top, float right, float bottom, uint32_t colour) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g,%g)-(%g,%g) 0x%08X", left, top, right, bottom, colour);
    return text;
}

std::string TextOf(const Record& r) {
    return "\"" + r.text + "\" " + std::to_string(r.textCount) + " " + Box(r.box) + " " + std::to_string(r.format) +
           " " + std::to_string(r.colour);
}

// A line drawer's band: the drawer's width across a horizontal segment. A
// segment of no length shows nothing.
void AddLineStroke(Picture& picture, const Record& draw) {
    const float half = graphics_double::objects[draw.object - 1].width / 2;
    const Point2 a = draw.points[0];
    const Point2 b = draw.points[1];
    if (a.x == b.x) return;
    picture.bands.push_back(Rectangle(std::min(a.x, b.x), a.y - half, std::max(a.x, b.x), a.y + half, draw.colour));
}

// Two triangles that share a diagonal and together make one rectangle.
void AddBands(Picture& picture, const Record& bands) {
    const std::vector<BandVertex>& v = bands.vertices;
    ASSERT_EQ(v.size() % 6, 0u);
    for (size_t i = 0; i < v.size(); i += 6) {
        const BandVertex* t = &v[i];
        EXPECT_TRUE(t[2].x == t[3].x && t[2].y == t[3].y && t[1].x == t[4].x && t[1].y == t[4].y)
            << "band " << i / 6 << " is not two triangles on one diagonal";
        float left = t[0].x, right = t[0].x, top = t[0].y, bottom = t[0].y;
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(t[k].colour, t[0].colour);
            EXPECT_EQ(t[k].z, 0.0f);
            EXPECT_EQ(t[k].rhw, 1.0f);
            left = std::min(left, t[k].x);
            right = std::max(right, t[k].x);
            top = std::min(top, t[k].y);
            bottom = std::max(bottom, t[k].y);
        }
        picture.bands.push_back(Rectangle(left, top, right, bottom, t[0].colour));
    }
}

// Draws that failed drew nothing.
Picture PictureOfCalls() {
    Picture picture;
    for (const Record& r : graphics_double::calls) {
        if (r.call == Call::Draw && r.result >= 0) AddLineStroke(picture, r);
        if (r.call == Call::DrawBands) AddBands(picture, r);
        if (r.call == Call::DrawText || r.call == Call::SpriteText) picture.texts.push_back(TextOf(r));
    }
    return picture;
}

std::vector<Call> CallsOfFrame() {
    std::vector<Call> kinds;
    for (const Record& r : graphics_double::calls) kinds.push_back(r.call);
    return kinds;
}

int32_t Count(Call call) {
    const std::vector<Call> kinds = CallsOfFrame();
    return static_cast<int32_t>(std::count(kinds.begin(), kinds.end(), call));
}

class BatchedDrawingTest : public PanelTest {
protected:
    // The test display on the default layout: every gauge full, every light lit.
    void SetUp() override {
        PanelTest::SetUp();
        InitDefaultPanel();
        TestMode.on = 1;
    }

    // One frame, with the calls of the one before forgotten.
    void Frame() {
        graphics_double::ClearCalls();
        EXPECT_EQ(RenderProc(nullptr), 0);
    }

    // What the frame looks like through working line drawers.
    Picture LineDrawnPicture() {
        Frame();
        return PictureOfCalls();
    }

    // The calls of a batched frame that draws the whole panel.
    static std::vector<Call> WholeBatchedFrame() {
        std::vector<Call> calls = {Call::Capture, Call::DrawBands, Call::SpriteBegin};
        calls.insert(calls.end(), 31, Call::SpriteText);
        calls.push_back(Call::SpriteEnd);
        calls.push_back(Call::Restore);
        return calls;
    }
};

void ExpectSamePicture(const Picture& drawn, const Picture& expected) {
    EXPECT_EQ(drawn.bands, expected.bands);
    EXPECT_EQ(drawn.texts, expected.texts);
}

// Whichever Draw first says the drawer cannot draw, that frame is completed
// batched from the failed stroke on, and every later frame is batched whole.
TEST_F(BatchedDrawingTest, ADrawerThatCannotDrawTurnsTheDeviceToBatchedFramesOfTheSamePicture) {
    for (int32_t firstFailure : {1, 9, 36}) {
        SCOPED_TRACE("first failed Draw " + std::to_string(firstFailure));
        SetUp();
        const Picture expected = LineDrawnPicture();
        // A stroke of no length draws nothing on either way; the others show.
        ASSERT_EQ(Count(Call::Draw), 36);
        ASSERT_EQ(expected.bands.size(), 32u);
        ASSERT_EQ(expected.texts.size(), 31u);

        graphics_double::FailCall(Call::Draw, 36 + firstFailure, kNotImplemented);
        Frame();
        ExpectSamePicture(PictureOfCalls(), expected);
        EXPECT_EQ(Count(Call::Draw), firstFailure) << "no line is tried after the failed one";
        EXPECT_EQ(Count(Call::CreateSprite), 1);
        EXPECT_EQ(Count(Call::CreateState), 1);
        EXPECT_EQ(Count(Call::Capture), 1);
        EXPECT_EQ(Count(Call::Restore), 1);
        EXPECT_EQ(CallsOfFrame().back(), Call::Restore) << "the host's state comes back last";

        graphics_double::FailEveryCall(Call::Draw, kNotImplemented);
        for (int frame = 0; frame < 2; ++frame) {
            Frame();
            EXPECT_EQ(CallsOfFrame(), WholeBatchedFrame());
            ExpectSamePicture(PictureOfCalls(), expected);
        }
    }
}

// The sprite and the saved state are made on the same device the panel
// draws on, and their handles reach every call.
TEST_F(BatchedDrawingTest, BatchedCallsUseTheObjectsMadeForTheDevice) {
    graphics_double::FailEveryCall(Call::Draw, kNotImplemented);
    Frame();
    int32_t sprite = 0, state = 0;
    for (const Record& r : graphics_double::calls) {
        if (r.call == Call::CreateSprite) sprite = r.object;
        if (r.call == Call::CreateState) state = r.object;
        if (r.call == Call::CreateSprite || r.call == Call::CreateState || r.call == Call::DrawBands) {
            EXPECT_EQ(r.device, kDevice);
        }
    }
    ASSERT_GT(sprite, 0);
    ASSERT_GT(state, 0);
    const int32_t font = graphics_double::NumberOf(panel.objects.font);
    for (const Record& r : graphics_double::calls) {
        const bool onSprite = r.call == Call::SpriteBegin || r.call == Call::SpriteEnd;
        const bool onState = r.call == Call::Capture || r.call == Call::Restore;
        if (onSprite) {
            EXPECT_EQ(r.object, sprite);
        }
        if (onState) {
            EXPECT_EQ(r.object, state);
        }
        if (r.call == Call::SpriteText) {
            EXPECT_EQ(r.sprite, sprite);
            EXPECT_EQ(r.object, font);
        }
    }
}

// A Draw that fails for a passing reason costs its stroke in that frame and
// nothing more: the device keeps its line drawers, and the next frame is
// whole. Failures in fewer frames in a row than the count never add up.
TEST_F(BatchedDrawingTest, APassingFailureCostsItsStrokeAndNothingMore) {
    for (int32_t passing : {E_FAIL, graphics_double::InvalidCall}) {
        SCOPED_TRACE(passing);
        SetUp();
        const Picture expected = LineDrawnPicture();
        graphics_double::FailCall(Call::Draw, 36 + 9, passing);
        Frame();
        EXPECT_EQ(Count(Call::Draw), 36) << "the frame goes on past the failed stroke";
        Picture drawn = PictureOfCalls();
        EXPECT_EQ(drawn.texts, expected.texts);
        EXPECT_EQ(drawn.bands.size(), expected.bands.size() - 1) << "only the failed stroke is missing";
        Frame();
        ExpectSamePicture(PictureOfCalls(), expected);
        EXPECT_EQ(Count(Call::DrawText), 31) << "the texts stay where the line drawers put them";

        // Rows of failing frames one short of the count, each ended by a
        // whole frame.
        int32_t draws = 3 * 36;
        for (int32_t row = 0; row < 3; ++row) {
            for (int32_t frame = 0; frame < FramesOfFailedDraws - 1; ++frame) {
                graphics_double::FailCall(Call::Draw, draws + 1 + frame, passing);
                draws += 36;
                Frame();
            }
            Frame();
            draws += 36;
            ExpectSamePicture(PictureOfCalls(), expected);
        }
        EXPECT_EQ(Count(Call::CreateSprite) + Count(Call::SpriteText), 0);
        EXPECT_FALSE(panel.batched.active);
    }
}

// Draws that fail in FramesOfFailedDraws frames in a row are no passing
// fault: from the failed stroke of the last of them on, the device draws
// batched, and the log says why.
TEST_F(BatchedDrawingTest, DrawsFailingFrameAfterFrameTurnTheDeviceToBatched) {
    const Picture expected = LineDrawnPicture();
    log_double::Reset();
    StartLog("test.log");
    graphics_double::FailEveryCall(Call::Draw, E_FAIL);
    for (int32_t frame = 1; frame < FramesOfFailedDraws; ++frame) {
        Frame();
        EXPECT_EQ(Count(Call::Draw), 36);
        EXPECT_EQ(Count(Call::CreateSprite), 0);
    }
    Frame();
    EXPECT_EQ(Count(Call::Draw), 1);
    ExpectSamePicture(PictureOfCalls(), expected);
    Frame();
    EXPECT_EQ(CallsOfFrame(), WholeBatchedFrame());
    EXPECT_EQ(log_double::lines,
              std::vector<std::string>{"Panel drawing path: batched, one draw call and one sprite (D3DX line "
                                       "drawers failed to draw in 5 frames in a row, last with 0x80004005)."});
    log_double::Reset();
}

// Without a sprite or a saved state the device keeps its line drawers: the
// frame goes on past the failed stroke, and the objects are not asked for
// again on every frame.
TEST_F(BatchedDrawingTest, WithoutItsObjectsTheDeviceKeepsDrawingWithLines) {
    for (Call refused : {Call::CreateSprite, Call::CreateState}) {
        SetUp();
        const Picture expected = LineDrawnPicture();
        graphics_double::FailCall(refused, 1);
        graphics_double::FailCall(Call::Draw, 36 + 1, kNotImplemented);
        Frame();
        EXPECT_EQ(Count(Call::Draw), 36);
        EXPECT_EQ(Count(Call::DrawText), 31);
        Picture drawn = PictureOfCalls();
        EXPECT_EQ(drawn.texts, expected.texts);
        EXPECT_EQ(drawn.bands.size(), expected.bands.size() - 1) << "only the failed stroke is missing";

        Frame();
        ExpectSamePicture(PictureOfCalls(), expected);
        EXPECT_EQ(Count(Call::CreateSprite) + Count(Call::CreateState), 0);
        EXPECT_EQ(graphics_double::LiveObjects(), 4) << "three drawers and the font, nothing half made";
    }
}

// A rebuild from the menu keeps the batched way; a further device starts
// with the line drawers again, and unloading releases everything.
TEST_F(BatchedDrawingTest, TheBatchedWayLastsAsLongAsTheDevice) {
    graphics_double::FailEveryCall(Call::Draw, kNotImplemented);
    Frame();
    ASSERT_EQ(Count(Call::CreateSprite), 1);

    settings.MorvelScale = 2.0f;
    ASSERT_EQ(BuildPanel(), 0);
    Frame();
    EXPECT_EQ(CallsOfFrame(), WholeBatchedFrame());
    const Picture scaled = PictureOfCalls();
    ASSERT_FALSE(scaled.bands.empty());
    EXPECT_EQ(scaled.bands[0], Rectangle(30, 110, 770, 462, 0x44000000)) << "the new layout with the new widths";

    graphics_double::FailEveryCall(Call::Draw, 0);
    ASSERT_EQ(InitProc(kDevice), 0);
    EXPECT_EQ(graphics_double::LiveObjects(), 4) << "the sprite and the saved state went with the first device";
    Frame();
    EXPECT_EQ(Count(Call::Draw), 36);
    EXPECT_EQ(Count(Call::SpriteText) + Count(Call::Capture), 0);

    graphics_double::FailEveryCall(Call::Draw, kNotImplemented);
    Frame();
    ReleasePanel();
    EXPECT_EQ(graphics_double::LiveObjects(), 0);
}

// More shift-up lights than a frame has room for: the frame is drawn in
// parts, in order, inside one saved state.
TEST_F(BatchedDrawingTest, AFrameWithManyLightsIsDrawnInParts) {
    settings.NumberShiftUpLights = 200;
    ASSERT_EQ(BuildPanel(), 0);
    const Picture expected = LineDrawnPicture();
    EXPECT_EQ(graphics_double::DrawingLog().find("broken"), std::string::npos);

    graphics_double::FailEveryCall(Call::Draw, kNotImplemented);
    Frame();
    Frame();
    ExpectSamePicture(PictureOfCalls(), expected);
    EXPECT_EQ(Count(Call::Capture), 1);
    EXPECT_EQ(Count(Call::Restore), 1);
    EXPECT_GT(Count(Call::DrawBands), 1);
}

// A part of a batched frame whose bands fail ends the frame:
// nothing more of it is drawn, the host's state still comes back last, and
// the next frame is whole again.
TEST_F(BatchedDrawingTest, AFailedPartEndsTheFrameAndTheStateComesBack) {
    // A frame in one part, and one with so many lights that it is drawn in parts.
    for (int32_t lights : {7, 200}) {
        SCOPED_TRACE(std::to_string(lights) + " lights");
        SetUp();
        settings.NumberShiftUpLights = lights;
        ASSERT_EQ(BuildPanel(), 0);
        graphics_double::FailEveryCall(Call::Draw, kNotImplemented);
        Frame();  // the device turns to batched frames
        Frame();
        const std::vector<Call> whole = CallsOfFrame();

        graphics_double::FailEveryCall(Call::DrawBands, E_FAIL);
        Frame();
        EXPECT_EQ(CallsOfFrame(), (std::vector<Call>{Call::Capture, Call::DrawBands, Call::Restore}))
            << "no text and no later part after the failed bands; the host's state comes back";

        graphics_double::FailEveryCall(Call::DrawBands, 0);
        Frame();
        EXPECT_EQ(CallsOfFrame(), whole);
    }
}

// While the device is lost nothing is drawn; its objects are told of the
// loss and the reset, and the saved state is made anew for the reset device.
TEST_F(BatchedDrawingTest, DeviceLossAndResetReachEveryObject) {
    graphics_double::FailEveryCall(Call::Draw, kNotImplemented);
    Frame();
    const int32_t sprite = graphics_double::NumberOf(panel.objects.sprite);
    const int32_t state = graphics_double::NumberOf(panel.objects.savedState);
    const int32_t font = graphics_double::NumberOf(panel.objects.font);

    graphics_double::ClearCalls();
    PanelDeviceLost();
    std::vector<int32_t> told;
    for (const Record& r : graphics_double::calls) {
        if (r.call == Call::Lost) told.push_back(r.object);
    }
    EXPECT_EQ(told, (std::vector<int32_t>{font, 1, 2, 3, sprite}));
    EXPECT_TRUE(graphics_double::objects[state - 1].released);
    Frame();
    EXPECT_TRUE(graphics_double::calls.empty()) << graphics_double::Describe(graphics_double::calls[0]);

    PanelDeviceReset();
    told.clear();
    for (const Record& r : graphics_double::calls) {
        if (r.call == Call::Reset) told.push_back(r.object);
    }
    EXPECT_EQ(told, (std::vector<int32_t>{font, 1, 2, 3, sprite}));
    EXPECT_EQ(Count(Call::CreateState), 1);
    Frame();
    EXPECT_EQ(CallsOfFrame(), WholeBatchedFrame());
    EXPECT_NE(graphics_double::calls[0].object, state);
}

// On working line drawers there is no sprite and no saved state to tell.
TEST_F(PanelTest, DeviceLossOnLineDrawersTellsTheFontAndTheDrawers) {
    InitDefaultPanel();
    PanelDeviceLost();
    PanelDeviceReset();
    std::string log;
    for (const Record& r : graphics_double::calls) log += graphics_double::Describe(r) + "\n";
    EXPECT_EQ(log, "4 Lost\n1 Lost\n2 Lost\n3 Lost\n4 Reset\n1 Reset\n2 Reset\n3 Reset\n");
}

}  // namespace
