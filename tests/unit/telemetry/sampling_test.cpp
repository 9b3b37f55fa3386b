// Sampling the car's state through the simulated host: every offset, the
// root lookup and its failures, the two chains with their null links, the
// distance count and the gear number.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/result.h"
#include "unit/telemetry/telemetry_fixture.h"

namespace {

// A car on the stage, every value distinct so that a wrong offset shows.
const hm::CarInfo kCar = {
    123.25f,   // speed
    5432.5f,   // revolutions
    190.5f,    // water temperature
    151325.0f, // boost pressure
    2500.75f,  // from start
    7777.5f,   // to finish
    -42.5f,    // stage time, stored negative
    4,         // gear index
};

// Tests write values into the simulated host's memory through hm, call SampleTelemetry once for
// each frame, and then check the shared telemetry and hostPointers. Those globals carry over from
// frame to frame, so a test that loops over cases calls SetUp again before each one.
class SamplingTest : public TelemetryTest {
protected:
    // A complete host in a race, with all roots present and both chains linked; tests then break
    // one piece of it. The memory layout and hostVariant must be set to the same variant, because
    // the addresses of the root pointers depend on it.
    void PutRace(HostVariant variant = VariantOne) {
        hm::PutHost(variant);
        hostVariant = variant;
        hm::SetGameState(1);
        hm::SetControls(-0.5f, 0.75f, 0.125f, 1.0f, 0.25f);
        hm::SetStageRecord(21, 312.5f);
        hm::SetLockSlip(1.375f);
        hm::SetCarInfo(kCar);
    }

    // Overwrites two fields of the car's information and leaves the rest of kCar in place. The
    // time is stored with the sign given; the sampler takes its magnitude.
    static void SetStageTimeAndSpeed(float stageTime, float speed) {
        hm::WriteFloat(hm::kCarInfoObject + hm::StageTime, stageTime);
        hm::WriteFloat(hm::kCarInfoObject + hm::Speed, speed);
    }
};

TEST_F(SamplingTest, TheFirstFrameLooksUpTheRootsAndReadsEveryField) {
    for (HostVariant variant : {VariantOne, VariantZero}) {
        SCOPED_TRACE(variant);
        // Without a fresh start the second variant would run with the roots found for the first,
        // and its own addresses would go untested.
        SetUp();
        PutRace(variant);
        ASSERT_EQ(SampleTelemetry(), 0);
        EXPECT_EQ(hostPointers.gameObject, hm::kGameObject);
        const Telemetry& t = telemetry;
        EXPECT_EQ(t.gameState, 1);
        EXPECT_EQ(t.steering, -0.5f);
        EXPECT_EQ(t.throttle, 0.75f);
        EXPECT_EQ(t.brake, 0.125f);
        EXPECT_EQ(t.handBrake, 1.0f);
        EXPECT_EQ(t.clutch, 0.25f);
        EXPECT_EQ(t.startOffset, 312.5f);
        EXPECT_EQ(t.lockSlipRaw, 1.375f);
        EXPECT_EQ(t.speed, 123.25f);
        EXPECT_EQ(t.revolutions, 5432.5f);
        EXPECT_EQ(t.waterTemperature, 190.5f);
        EXPECT_EQ(t.boostPressure, 151325.0f);
        EXPECT_EQ(t.fromStartRaw, 2500.75f);
        EXPECT_EQ(t.toFinish, 7777.5f);
        // The host holds -42.5; the sample is its magnitude.
        EXPECT_EQ(t.stageTime, 42.5f);
        // The previous time is what telemetry held before this frame, which is 0 on the first one.
        EXPECT_EQ(t.previousStageTime, 0.0f);
        EXPECT_EQ(t.gear, 3);
    }
}

TEST_F(SamplingTest, OnceTheRootsAreKnownAFrameOnlyReadsTheHostsObjects) {
    PutRace();
    ASSERT_EQ(SampleTelemetry(), 0);
    // The first frame has to look up the roots, so its counts are dropped and only the second
    // frame is measured.
    hm::ClearCounters();
    ASSERT_EQ(SampleTelemetry(), 0);
    // A range check is a system call in the plugin; the frame makes none.
    EXPECT_EQ(hm::rangeChecks, 0u);
    // Shows that the frame did go through the counted reads, so the zero above isn't the result of
    // a frame that did nothing.
    EXPECT_GT(hm::wordReads, 0u);
}

TEST_F(SamplingTest, MissingRootsFailAndKeepThePreviousValues) {
    struct Case {
        const char* name;
        uint32_t gameFirst, physics, carInfo;
    } cases[] = {
        {"no host at all", 0, 0, 0},
        {"no game object", 0, hm::kPhysicsObject, hm::kCarInfoObject},
        {"no physics object", hm::kGameObject, 0, hm::kCarInfoObject},
        {"no car information", hm::kGameObject, hm::kPhysicsObject, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The first case puts nothing in memory, so even the addresses of the root pointers lead
        // nowhere. The others have all the objects in place and lack only one pointer to them.
        if (c.gameFirst || c.physics || c.carInfo) {
            hm::PutObjects();
            hm::SetGameState(1);
            hm::SetCarInfo(kCar);
            // The fallback pointer to the game object is 0 in every case; otherwise the game
            // object could still be found when the first pointer is missing.
            hm::PutFixedPointers(VariantOne, c.gameFirst, 0, hm::kStageObject, c.physics, c.carInfo);
        }
        // These differ from what the host holds, such as state 8 against 1, so a frame that stored
        // some values before failing would show. All roots must be found before anything is
        // written.
        telemetry.gameState = 8;
        telemetry.speed = 99.0f;
        telemetry.stageTime = 12.0f;
        EXPECT_EQ(SampleTelemetry(), E_FAIL);
        EXPECT_EQ(telemetry.gameState, 8);
        EXPECT_EQ(telemetry.speed, 99.0f);
        EXPECT_EQ(telemetry.stageTime, 12.0f);
    }
}

TEST_F(SamplingTest, TheLookupIsTriedAgainOnTheNextFrame) {
    hm::PutObjects();
    // Both pointers to the game object are 0 here. Only the fallback is filled in below, so the
    // second frame must also get past a first pointer that is still 0.
    hm::PutFixedPointers(VariantOne, 0, 0, hm::kStageObject, hm::kPhysicsObject, hm::kCarInfoObject);
    EXPECT_EQ(SampleTelemetry(), E_FAIL);
    hm::WriteWord(hm::GameAddressesOf(VariantOne).gameFallback, hm::kGameObject);
    hm::SetGameState(9);
    EXPECT_EQ(SampleTelemetry(), 0);
    EXPECT_EQ(telemetry.gameState, 9);
}

// The stage chain is followed in races (1) and replays (8) only; elsewhere,
// and wherever a link is 0, the start offset keeps the value it had.
TEST_F(SamplingTest, StartOffsetFollowsTheStageChainInRacesAndReplays) {
    // Differs from both 0 and 312.5, so the three outcomes can be told apart: the offset read from
    // the record, 0 for a record of a kind other than 21, and the old value where the chain isn't
    // followed to its end.
    constexpr float kKept = 7.5f;
    struct Case {
        const char* name;
        int32_t gameState;
        int32_t kind;
        uint32_t firstLink, secondLink;
        float startOffset;
    } cases[] = {
        {"race, kind 21", 1, 21, hm::kStageLink, hm::kStageRecord, 312.5f},
        {"replay, kind 21", 8, 21, hm::kStageLink, hm::kStageRecord, 312.5f},
        {"race, another kind", 1, 20, hm::kStageLink, hm::kStageRecord, 0.0f},
        {"replay, another kind", 8, 0, hm::kStageLink, hm::kStageRecord, 0.0f},
        {"state 2", 2, 21, hm::kStageLink, hm::kStageRecord, kKept},
        {"state 9", 9, 21, hm::kStageLink, hm::kStageRecord, kKept},
        {"menus", 0, 21, hm::kStageLink, hm::kStageRecord, kKept},
        {"state 5", 5, 21, hm::kStageLink, hm::kStageRecord, kKept},
        {"race, first link 0", 1, 21, 0, hm::kStageRecord, kKept},
        {"race, second link 0", 1, 21, hm::kStageLink, 0, kKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PutRace();
        hm::SetGameState(c.gameState);
        hm::SetStageRecord(c.kind, 312.5f);
        // The links are replaced after PutRace has built a whole chain, so a row with a 0 breaks
        // it at just that link.
        hm::WriteWord(hm::kStageObject + hm::StageFirstLink, c.firstLink);
        hm::WriteWord(hm::kStageLink + hm::StageSecondLink, c.secondLink);
        telemetry.startOffset = kKept;
        // A broken chain is no failure: the frame goes on to the car's values.
        EXPECT_EQ(SampleTelemetry(), 0);
        EXPECT_EQ(telemetry.startOffset, c.startOffset);
        EXPECT_EQ(telemetry.speed, kCar.speed) << "the rest is sampled";
    }
}

TEST_F(SamplingTest, AMissingStageObjectIsLookedUpAgainInARace) {
    PutRace();
    const uint32_t stagePointer = hm::GameAddressesOf(VariantOne).stage;
    // The stage object is the one root that may be missing: the lookup still succeeds without it,
    // and the frame samples everything but the start offset.
    hm::WriteWord(stagePointer, 0);
    telemetry.startOffset = 7.5f;
    EXPECT_EQ(SampleTelemetry(), 0);
    EXPECT_EQ(telemetry.startOffset, 7.5f);
    EXPECT_EQ(telemetry.speed, kCar.speed);

    // The host makes its stage object: the next frame's second lookup finds
    // it, the one after reads through it.
    hm::WriteWord(stagePointer, hm::kStageObject);
    EXPECT_EQ(SampleTelemetry(), 0);
    EXPECT_EQ(hostPointers.stageObject, hm::kStageObject);
    EXPECT_EQ(telemetry.startOffset, 7.5f);
    EXPECT_EQ(SampleTelemetry(), 0);
    EXPECT_EQ(telemetry.startOffset, 312.5f);
}

TEST_F(SamplingTest, ASecondLookupThatLosesTheCarStopsTheFrameBeforeItsObjects) {
    PutRace();
    ASSERT_EQ(SampleTelemetry(), 0);
    // In a race, a stage object of 0 makes the frame look up the roots a second time. With the
    // car's pointer cleared as well, that lookup fails halfway through a frame that had begun with
    // good roots.
    hostPointers.stageObject = 0;
    hm::WriteWord(hm::GameAddressesOf(VariantOne).stage, 0);
    hm::WriteWord(hm::GameAddressesOf(VariantOne).carInfo, 0);
    hm::SetControls(0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
    hm::WriteFloat(hm::kCarInfoObject + hm::Speed, 1.0f);
    EXPECT_EQ(SampleTelemetry(), E_FAIL);
    // The controls are read before the second lookup, so the new steering value is in. The car's
    // information comes after it, so the speed is still 123.25 and not the 1.0 now in memory.
    EXPECT_EQ(telemetry.steering, 0.5f);
    EXPECT_EQ(telemetry.speed, kCar.speed);
}

TEST_F(SamplingTest, AZeroPhysicsLinkKeepsTheLastLockSlip) {
    PutRace();
    ASSERT_EQ(SampleTelemetry(), 0);
    hm::WriteWord(hm::kPhysicsObject + hm::PhysicsLink, 0);
    // The new value would show if the slip were read in spite of the zero link.
    hm::SetLockSlip(3.0f);
    EXPECT_EQ(SampleTelemetry(), 0);
    EXPECT_EQ(telemetry.lockSlipRaw, 1.375f);
}

TEST_F(SamplingTest, GearIsTheHostsIndexMinusOne) {
    PutRace();
    const struct {
        // The last row wraps: INT32_MIN minus one gives INT32_MAX. Overflow of a signed
        // subtraction is undefined in C++, so the sampler must keep a wrapping form for this to
        // hold.
        int32_t index, gear;
    } cases[] = {{0, -1}, {1, 0}, {2, 1}, {7, 6}, {INT32_MIN, INT32_MAX}};
    for (const auto& c : cases) {
        hm::WriteInt(hm::kCarInfoObject + hm::kGearIndex, c.index);
        ASSERT_EQ(SampleTelemetry(), 0);
        EXPECT_EQ(telemetry.gear, c.gear) << "index " << c.index;
    }
}

// The distance over a run of frames: each row is one frame's stage time (as
// the host stores it) and speed, and the distance after that frame.
TEST_F(SamplingTest, TotalTripIntegratesSpeedOverTheStageClock) {
    // A frame adds elapsed seconds times speed in km/h divided by 3.6. From 10.0 to 10.5 at 72
    // km/h that is 0.5 x 20 = 10 m. When the previous time is 0 and the clock has moved, the count
    // is set to 0 instead, which is why a first frame at 10.0 adds nothing. When the clock falls
    // from 10.5 to 0, the step is -10.5 x 20 = -210 m.
    struct Frame {
        float hostTime, speed;
        float stageTime, totalTrip;
    };
    struct Case {
        const char* name;
        float totalTripBefore;
        std::vector<Frame> frames;
    } cases[] = {
        {"10.0 s to 10.5 s at 72 km/h adds 10 m",
         0.0f,
         {{10.0f, 72.0f, 10.0f, 0.0f}, {10.5f, 72.0f, 10.5f, 10.0f}}},
        {"the clock starting from 0 restarts the count",
         500.0f,
         {{0.0f, 50.0f, 0.0f, 500.0f}, {0.25f, 50.0f, 0.25f, 0.0f}, {1.25f, 36.0f, 1.25f, 10.0f}}},
        {"a stopped clock adds nothing",
         0.0f,
         {{5.0f, 90.0f, 5.0f, 0.0f}, {5.0f, 90.0f, 5.0f, 0.0f}}},
        {"the clock going back lowers the count, then restarts it",
         0.0f,
         {{10.0f, 72.0f, 10.0f, 0.0f},
          {10.5f, 72.0f, 10.5f, 10.0f},
          {0.0f, 72.0f, 0.0f, 10.0f - 210.0f},
          {0.5f, 72.0f, 0.5f, 0.0f}}},
        {"a negative host time counts by its magnitude",
         0.0f,
         {{-10.0f, 72.0f, 10.0f, 0.0f}, {-10.5f, 72.0f, 10.5f, 10.0f}}},
        {"reversing lowers the count",
         0.0f,
         {{1.0f, -36.0f, 1.0f, 0.0f}, {2.0f, -36.0f, 2.0f, -10.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PutRace();
        telemetry.totalTrip = c.totalTripBefore;
        // The frames of a case run without a reset between them, since each step needs the stage
        // time left by the one before.
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            SetStageTimeAndSpeed(f.hostTime, f.speed);
            ASSERT_EQ(SampleTelemetry(), 0);
            EXPECT_EQ(telemetry.stageTime, f.stageTime) << "frame " << i;
            // The factor for km/h is a rounded float, so the distance is compared with a small
            // tolerance; the stage time is only copied or negated and must match exactly.
            EXPECT_FLOAT_EQ(telemetry.totalTrip, f.totalTrip) << "frame " << i;
        }
    }
}

TEST_F(SamplingTest, TheTripStepIsASinglePrecisionProduct) {
    PutRace();
    // The first frame only starts the clock and leaves the count at 0, so after the second the
    // total is exactly one step.
    SetStageTimeAndSpeed(1.0f, 37.37f);
    ASSERT_EQ(SampleTelemetry(), 0);
    SetStageTimeAndSpeed(1.007f, 37.37f);
    ASSERT_EQ(SampleTelemetry(), 0);
    const float elapsed = 1.007f - 1.0f;
    // Each product is rounded to float, from left to right. Reordering the factors or widening
    // them to double may change the last bit.
    const float step = elapsed * 37.37f * 0.2777778f;
    const double exact = static_cast<double>(elapsed) * 37.37f * static_cast<double>(0.2777778f);
    // Guards the choice of numbers: if both precisions gave the same float, the exact comparison
    // below would prove nothing.
    ASSERT_NE(step, static_cast<float>(exact)) << "a case where the precision shows";
    EXPECT_EQ(telemetry.totalTrip, step);
}

TEST_F(SamplingTest, ResetClearsAllButTheGameStateAndEverySlotsValue) {
    PutRace();
    ASSERT_EQ(SampleTelemetry(), 0);
    // One frame leaves both of these at 0, so they are given other values to make the clearing
    // visible.
    telemetry.totalTrip = 100.0f;
    telemetry.previousStageTime = 3.0f;
    for (GaugeSlot& slot : GaugeSlots) {
        slot.value = 5.0f;
        slot.maximum = 9.0f;
    }
    ResetTelemetry();
    Telemetry cleared = {};
    cleared.gameState = 1;
    // Comparing bytes covers every field, including any added later, and would also reject a field
    // cleared to negative zero.
    EXPECT_EQ(std::memcmp(&telemetry, &cleared, sizeof cleared), 0);
    for (const GaugeSlot& slot : GaugeSlots) {
        EXPECT_EQ(slot.value, 0.0f);
        // The maximum belongs to the gauge's setup and not to the sample, so a reset must leave it
        // alone.
        EXPECT_EQ(slot.maximum, 9.0f);
    }
}

}  // namespace
