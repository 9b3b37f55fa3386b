// The gauge values: which display a frame gets, the unit conversions, and the
// fill of percent and bar end, with the slots' ranges set here as the layout
// would set them.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "telemetry/gauge_values.h"
#include "telemetry/unit_constants.h"
#include "unit/telemetry/telemetry_fixture.h"

namespace {

// The percent expected when a nonzero distance is divided by a span of 0.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kX0 = 100.0f;        // every bar's start
constexpr float kCentre = 150.0f;    // the steering bar's start, mid-gauge

struct Range {
    GaugeId id;
    float minimum, maximum;
};

// The default settings' ranges.
const Range kRanges[] = {
    {ShiftUpLight, 4000.0f, 6000.0f}, {Gear, -1.0f, 6.0f},        {LockSlip, 0.0f, 1.0f},
    {BoostPressure, 0.0f, 150000.0f}, {WaterTemperature, 0.0f, 50.0f}, {TotalTrip, 0.0f, 1000.0f},
    {FromStart, 0.0f, 1000.0f},       {ToFinish, 0.0f, 1000.0f},  {Time, 0.0f, 60.0f},
    {Speed, 0.0f, 200.0f},            {Revolutions, 0.0f, 8000.0f}, {Steering, -1.0f, 1.0f},
    {Throttle, 0.0f, 1.0f},           {Brake, 0.0f, 1.0f},        {HandBrake, 0.0f, 1.0f},
    {Clutch, 0.0f, 1.0f},
};

// Gives the slots known ranges and empty bars, so that percent and bar end can be worked out by
// hand from the telemetry a test sets.
class GaugeValuesTest : public TelemetryTest {
protected:
    // Tests also call this inside their loops to start a case afresh, so it must stay repeatable.
    // The base runs first, and the values set below then stand.
    void SetUp() override {
        TelemetryTest::SetUp();
        // Agrees with the maximum of Speed in kRanges.
        settings.MaxSpeed = 200.0f;
        for (const Range& r : kRanges) {
            GaugeSlot& slot = GaugeSlots[r.id];
            slot.minimum = r.minimum;
            slot.maximum = r.maximum;
            slot.bar.from.x = r.id == Steering ? kCentre : kX0;
            // An empty bar ends where it starts, so a filled one in a test was moved by
            // ComputeGaugeValues.
            slot.bar.to.x = slot.bar.from.x;
        }
    }

    // A live race frame. The numbers are exact in binary, so values that are only copied can be
    // compared with EXPECT_EQ. Several differ from what the gauge shows: 212 F is 100 C, 151325 Pa
    // is 50000 above the atmosphere, 2000 less the offset 500 is 1500, and a slip of 1.25 leaves
    // 0.25.
    static void SetRaceTelemetry() {
        Telemetry& t = telemetry;
        t.gameState = 1;
        t.stageTime = 83.5f;
        t.speed = 120.0f;
        t.revolutions = 5000.0f;
        t.gear = 3;
        t.waterTemperature = 212.0f;
        t.boostPressure = 151325.0f;
        t.fromStartRaw = 2000.0f;
        t.startOffset = 500.0f;
        t.toFinish = 8765.5f;
        t.totalTrip = 1234.5f;
        t.steering = -0.25f;
        t.throttle = 1.0f;
        t.brake = 0.5f;
        t.handBrake = 0.75f;
        t.clutch = 0.125f;
        t.lockSlipRaw = 1.25f;
    }
};

// memcpy reads the representation without breaking the aliasing rules that a pointer cast would.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Comparing bits catches a change in the last place, which other expectations here depend on: 180
// times the single precision 5/9 rounds to the float just above 100, hence 100.00001 for 212 F.
TEST(UnitConstants, HaveTheirSinglePrecisionBits) {
    namespace u = unit_constants;
    const struct {
        float value;
        uint32_t bits;
    } cases[] = {
        {u::KphToMph, 0x3F1F122F},           {u::KphToMetresPerSecond, 0x3E8E38E4},
        {u::FahrenheitPerCelsius, 0x3FE66666}, {u::FreezingFahrenheit, 0x42000000},
        {u::CelsiusPerFahrenheit, 0x3F0E38E4}, {u::AtmosphericPressure, 0x47C5E680},
        {u::LockSlipThreshold, 0x3F800000},  {u::FractionToPercent, 0x42C80000},
        {u::SteeringHalfLength, 0x3F000000},
    };
    for (const auto& c : cases) EXPECT_EQ(Bits(c.value), c.bits) << c.value;
}

TEST_F(GaugeValuesTest, ARaceCopiesTheTelemetryIntoTheSlots) {
    SetRaceTelemetry();
    ComputeGaugeValues();
    // Values are not held to their ranges: Time stays 83.5 on a range ending at 60, and ToFinish
    // 8765.5 on one ending at 1000. ShiftUpLight and Revolutions both take the engine speed.
    const struct {
        GaugeId id;
        float value;
    } expected[] = {
        {ShiftUpLight, 5000.0f}, {Gear, 3.0f},      {LockSlip, 0.25f},      {BoostPressure, 50000.0f},
        {WaterTemperature, 100.00001f}, {TotalTrip, 1234.5f}, {FromStart, 1500.0f}, {ToFinish, 8765.5f},
        {Time, 83.5f},           {Speed, 120.0f},   {Revolutions, 5000.0f}, {Steering, -0.25f},
        {Throttle, 1.0f},        {Brake, 0.5f},     {HandBrake, 0.75f},     {Clutch, 0.125f},
    };
    for (const auto& e : expected) EXPECT_EQ(GaugeSlots[e.id].value, e.value) << "slot " << e.id;
    EXPECT_EQ(telemetry.totalTrip, 1234.5f) << "a live frame keeps the telemetry";
}

TEST_F(GaugeValuesTest, LiveStatesAreRacesReplaysAnd2And9UnlessTesting) {
    const struct {
        int32_t gameState;
        int32_t testMode;
        bool live;
    } cases[] = {
        {1, 0, true},  {2, 0, true},  {8, 0, true},  {9, 0, true},  {0, 0, false},
        {3, 0, false}, {7, 0, false}, {10, 0, false}, {-1, 0, false}, {1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.gameState << ", test " << c.testMode);
        // Needed in each round, because a frame that is not live clears the telemetry and the next
        // case must not inherit its settings.
        SetUp();
        SetRaceTelemetry();
        telemetry.gameState = c.gameState;
        TestMode.on = c.testMode;
        ComputeGaugeValues();
        // 120 tells the three displays apart: the empty panel would show 0 here and the test
        // display 200.
        EXPECT_EQ(GaugeSlots[Speed].value == 120.0f, c.live);
        EXPECT_EQ(telemetry.totalTrip == 1234.5f, c.live) << "the count ends when the frame is not live";
        // The game state outlives the clearing of the telemetry, in test mode as well.
        EXPECT_EQ(telemetry.gameState, c.gameState);
    }
}

TEST_F(GaugeValuesTest, UnitConversions) {
    // Relative pressure subtracts 101325 Pa, so 81325 becomes -20000; a raw 0 is the exception and
    // stays 0 instead of becoming -101325. Temperatures arrive in Fahrenheit and speeds in km/h,
    // so those two units pass through unchanged.
    const struct {
        const char* name;
        int32_t mph, fahrenheit, absolute;
        GaugeId id;
        float raw;
        float value;
    } cases[] = {
        {"212 F in Celsius", 0, 0, 0, WaterTemperature, 212.0f, 100.00001f},
        {"212 F in Fahrenheit", 0, 1, 0, WaterTemperature, 212.0f, 212.0f},
        {"32 F in Celsius", 0, 0, 0, WaterTemperature, 32.0f, 0.0f},
        {"151325 Pa relative", 0, 0, 0, BoostPressure, 151325.0f, 50000.0f},
        {"151325 Pa absolute", 0, 0, 1, BoostPressure, 151325.0f, 151325.0f},
        {"a raw 0 Pa relative stays 0", 0, 0, 0, BoostPressure, 0.0f, 0.0f},
        {"below the atmosphere", 0, 0, 0, BoostPressure, 81325.0f, -20000.0f},
        {"100 km/h in mph", 1, 0, 0, Speed, 100.0f, 62.137119f},
        {"100 km/h", 0, 0, 0, Speed, 100.0f, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        settings.UseMilePerHour = c.mph;
        settings.UseDegreeFahrenheit = c.fahrenheit;
        settings.UseAbsolutePressure = c.absolute;
        SetRaceTelemetry();
        // Only the field under test is replaced; the others keep their race values.
        if (c.id == WaterTemperature) telemetry.waterTemperature = c.raw;
        if (c.id == BoostPressure) telemetry.boostPressure = c.raw;
        if (c.id == Speed) telemetry.speed = c.raw;
        ComputeGaugeValues();
        EXPECT_EQ(GaugeSlots[c.id].value, c.value);
    }
}

// The value is the raw slip less 1, and never below 0: 1.25 gives 0.25, while 0.5, 1 and -3 give
// 0.
TEST_F(GaugeValuesTest, LockSlipCountsOnlyWhatExceedsOne) {
    const struct {
        float raw, value;
    } cases[] = {{0.5f, 0.0f}, {1.0f, 0.0f}, {1.25f, 0.25f}, {-3.0f, 0.0f}};
    for (const auto& c : cases) {
        SetRaceTelemetry();
        telemetry.lockSlipRaw = c.raw;
        ComputeGaugeValues();
        EXPECT_EQ(GaugeSlots[LockSlip].value, c.value) << c.raw;
    }
}

// Outside races and replays every gauge reads 0 whatever the units, and the
// telemetry is cleared.
TEST_F(GaugeValuesTest, TheEmptyPanelIsZeroInEveryUnit) {
    // The three low bits of units are the three settings, so 0 to 7 covers every combination; 5,
    // for example, is miles per hour with absolute pressure.
    for (int32_t units = 0; units < 8; ++units) {
        SCOPED_TRACE(units);
        SetUp();
        settings.UseMilePerHour = units & 1;
        settings.UseDegreeFahrenheit = (units >> 1) & 1;
        settings.UseAbsolutePressure = (units >> 2) & 1;
        SetRaceTelemetry();
        telemetry.gameState = 0;
        // Starting from 1 proves that the zeros are written and not left over.
        for (GaugeSlot& slot : GaugeSlots) slot.value = 1.0f;
        ComputeGaugeValues();
        // The temperature shows that zero is not simply converted: 0 F would read about -17.8 in
        // Celsius.
        for (int32_t id = 0; id < GaugeCount; ++id) EXPECT_EQ(GaugeSlots[id].value, 0.0f) << "slot " << id;
        EXPECT_EQ(telemetry.speed, 0.0f);
        EXPECT_EQ(telemetry.totalTrip, 0.0f);
        // A minimum above 0 gives a negative percent: 4000..6000 at 0 rpm.
        EXPECT_EQ(GaugeSlots[ShiftUpLight].percent, -200.0f);
        // At 0, an ordinary bar is empty at its left end, while the steering bar is empty at
        // mid-gauge.
        EXPECT_EQ(GaugeSlots[Speed].bar.to.x, kX0);
        EXPECT_EQ(GaugeSlots[Steering].bar.to.x, kCentre);
    }
}

TEST_F(GaugeValuesTest, TheTestDisplayShowsEveryMaximumInEveryUnit) {
    for (int32_t units = 0; units < 8; ++units) {
        SCOPED_TRACE(units);
        SetUp();
        const bool mph = units & 1;
        settings.UseMilePerHour = mph;
        settings.UseDegreeFahrenheit = (units >> 1) & 1;
        settings.UseAbsolutePressure = (units >> 2) & 1;
        SetRaceTelemetry();
        TestMode.on = 1;
        ComputeGaugeValues();
        // Speed is the one maximum that changes with the unit: 200 km/h shows as about 124.3 mph.
        // The temperature keeps 50 in both units, and pressure keeps its maximum whether relative
        // or absolute.
        for (const Range& r : kRanges) {
            const float value = GaugeSlots[r.id].value;
            if (r.id == Speed && mph) {
                EXPECT_EQ(value, 200.0f * 0.6213712f);
            } else if (r.id == WaterTemperature) {
                EXPECT_FLOAT_EQ(value, r.maximum);  // through Fahrenheit and back
            } else {
                EXPECT_EQ(value, r.maximum) << "slot " << r.id;
            }
        }
        // At its maximum a bar spans the full 100, from 100 to 200; steering at full right adds
        // only its half length, 150 + 50.
        EXPECT_EQ(GaugeSlots[Throttle].percent, 100.0f);
        EXPECT_EQ(GaugeSlots[Throttle].bar.to.x, kX0 + 100.0f);
        EXPECT_EQ(GaugeSlots[Steering].bar.to.x, kCentre + 50.0f);
        EXPECT_EQ(telemetry.totalTrip, 0.0f) << "testing ends the distance count";
    }
}

// Percent and bar end from a value on a range; bars start at 100 (steering
// at its centre, 150) and are 100 long (steering 50 each way) unless a scale
// is given.
TEST_F(GaugeValuesTest, FillGivesPercentAndAClampedBarEnd) {
    // Lies far outside the bar ends from 100 to 200, so it survives only where no end is written,
    // as for Time and ShiftUpLight.
    const float kUntouched = 12345.0f;
    // Percent takes the value without its sign, less the minimum, over the span: 100 on 50..250 is
    // 50 / 200 = 25, and -20 on 0..200 is 10. Gear and Steering ignore the minimum and divide by
    // the larger of the two limits without signs: 2 on -8..4 is 2 / 8 = 25. Percent is not
    // clamped, so 3 on the steering range gives 300.
    const struct {
        const char* name;
        GaugeId id;
        float minimum, maximum, value;
        // The bar keeps the sign that percent drops, and is then clamped: reversing at -20 would
        // end left of the start and is held at 100, and 250 on 0..200 is held at 200. Steering
        // runs both ways from 150, so -1 ends at 100 and 0.5 at 175.
        float percent, barEnd;
        // Multiplies the bar length and not the percent: half throttle at 1.5 is 0.5 * 150 = 75,
        // which ends at 175.
        float scale;
    } cases[] = {
        {"halfway", Revolutions, 0, 8000, 4000, 50, 150, 1},
        {"from a minimum", Speed, 50, 250, 100, 25, 125, 1},
        {"beyond the maximum", Speed, 0, 200, 250, 125, 200, 1},
        {"reversing: positive percent, empty bar", Speed, 0, 200, -20, 10, 100, 1},
        {"scaled gauge", Throttle, 0, 1, 0.5f, 50, 175, 1.5f},
        {"maximum below minimum: span is the maximum", Clutch, 10, 5, 2.5f, -150, 100, 1},
        {"gear 3 of -1..6", Gear, -1, 6, 3, 50, 150, 1},
        {"reverse on -1..6: bar clamped to its start", Gear, -1, 6, -1, 100.0f / 6, 100, 1},
        {"gear range wider below", Gear, -8, 4, 2, 25, 125, 1},
        {"steering full left", Steering, -1, 1, -1, 100, 100, 1},
        {"steering half right", Steering, -1, 1, 0.5f, 50, 175, 1},
        {"steering past the lock", Steering, -1, 1, 3, 300, 200, 1},
        {"span 0, value above: +inf, upper bound", WaterTemperature, 0, 0, 5, kInf, 200, 1},
        {"span 0, value below: lower bound", WaterTemperature, 0, 0, -5, kInf, 100, 1},
        {"maximum 0 under a minimum", WaterTemperature, 10, 0, 20, kInf, 200, 1},
        {"signed span 0", Gear, 0, 0, 1, kInf, 200, 1},
        {"signed span 0, below", Steering, 0, 0, -1, kInf, 100, 1},
        {"no bar end: time", Time, 0, 60, 30, 50, kUntouched, 1},
        {"no bar end: shift-up lights", ShiftUpLight, 4000, 6000, 5000, 50, kUntouched, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The case's own settings and range come after SetUp, which writes the default ranges
        // again.
        settings.MorvelScale = c.scale;
        settings.UseDegreeFahrenheit = 1;  // the raw temperature passes unchanged
        GaugeSlot& slot = GaugeSlots[c.id];
        slot.minimum = c.minimum;
        slot.maximum = c.maximum;
        slot.bar.to.x = kUntouched;
        SetRaceTelemetry();
        // Must follow SetRaceTelemetry, which would overwrite the raw value. Two slots share the
        // revolutions, and gears are whole numbers, so the cast loses nothing here.
        switch (c.id) {
            case Revolutions: telemetry.revolutions = c.value; break;
            case ShiftUpLight: telemetry.revolutions = c.value; break;
            case Speed: telemetry.speed = c.value; break;
            case Throttle: telemetry.throttle = c.value; break;
            case Clutch: telemetry.clutch = c.value; break;
            case Gear: telemetry.gear = static_cast<int32_t>(c.value); break;
            case Steering: telemetry.steering = c.value; break;
            case WaterTemperature: telemetry.waterTemperature = c.value; break;
            case Time: telemetry.stageTime = c.value; break;
            default: FAIL() << "no raw field for slot " << c.id;
        }
        ComputeGaugeValues();
        // Percent and bar end mean nothing if the value itself did not arrive, so this stops the
        // test.
        ASSERT_EQ(slot.value, c.value);
        // Allows for rounding in results such as 100 / 6; equal infinities still match.
        EXPECT_FLOAT_EQ(slot.percent, c.percent);
        EXPECT_EQ(slot.bar.to.x, c.barEnd);
    }
}

TEST_F(GaugeValuesTest, ZeroOverAZeroSpanIsNotANumberWithTheBarAtItsLowerBound) {
    // The temperature has an ordinary span, the other two a signed one, so both ways of dividing 0
    // by 0 are covered.
    for (GaugeId id : {WaterTemperature, Gear, Steering}) {
        SCOPED_TRACE(id);
        SetUp();
        settings.UseDegreeFahrenheit = 1;
        GaugeSlots[id].minimum = GaugeSlots[id].maximum = 0.0f;
        GaugeSlots[id].bar.to.x = 12345.0f;
        SetRaceTelemetry();
        telemetry.waterTemperature = 0.0f;
        telemetry.gear = 0;
        telemetry.steering = 0.0f;
        ComputeGaugeValues();
        // NaN is unequal even to itself, so EXPECT_EQ could not check it.
        EXPECT_TRUE(std::isnan(GaugeSlots[id].percent));
        // Steering's lower bound lies half a gauge left of its centre, at 100; for the other two
        // it is the bar's start.
        EXPECT_EQ(GaugeSlots[id].bar.to.x, id == Steering ? kCentre - 50.0f : kX0);
    }
}

// Infinity times a length of 0 is NaN, which must not reach the bar end. Speed covers the ordinary
// case, where 120 / 200 of no length is 0.
TEST_F(GaugeValuesTest, AZeroLengthGaugeKeepsItsBarAtTheStart) {
    settings.GaugeLength = 0.0f;
    settings.UseDegreeFahrenheit = 1;
    GaugeSlots[WaterTemperature].minimum = GaugeSlots[WaterTemperature].maximum = 0.0f;
    SetRaceTelemetry();
    telemetry.waterTemperature = 5.0f;  // an infinite fraction times no length
    ComputeGaugeValues();
    EXPECT_EQ(GaugeSlots[WaterTemperature].bar.to.x, kX0);
    EXPECT_EQ(GaugeSlots[Speed].bar.to.x, kX0);
}

}  // namespace
