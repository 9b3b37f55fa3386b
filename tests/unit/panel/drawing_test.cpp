// The per-frame drawing: when the panel is drawn, the exact strokes and texts
// of a frame, the shift-up lights, and every readout text.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "panel/readouts.h"
#include "unit/panel/panel_fixture.h"

namespace {

using graphics_double::Call;

namespace hm = host_memory_double;

// The host in a race: the stand-in game with its car mid-stage.
void PutRace() {
    hm::PutHost(VariantOne);
    hm::SetGameState(1);
    hm::SetControls(-0.25f, 1.0f, 0.0f, 0.5f, 0.75f);  // steering, throttle, brake, hand brake, clutch
    // The 500 is taken off the car's 2000 m from the start, which is why the frame shows "1500.0
    // m" for From Start.
    hm::SetStageRecord(21, 500.0f);
    // Read as a distance from 1: 1.25 gives " 25 % " and a bar of 25 of the gauge's 100 pixels.
    hm::SetLockSlip(1.25f);
    hm::CarInfo car = {};
    car.speed = 120.0f;
    car.revolutions = 5000.0f;
    // 212 F is shown as 100 C. The default gauge ends at 50 C, so the bar stops at full length, 40
    // to 140, while the text keeps the real number.
    car.waterTemperature = 212.0f;  // F
    // Normal air pressure, 101325 Pa, comes off before display: 151325 leaves 50000 Pa, shown as
    // 50 kPa. On a gauge up to 150000 that is a third, so the bar ends at 73.3333.
    car.boostPressure = 151325.0f;  // absolute
    car.fromStart = 2000.0f;
    car.toFinish = 8765.4f;
    car.stageTime = 83.4567f;
    // The index is one above the gear shown. The bar counts from zero and not from the gauge's
    // minimum of -1: 3 of 6 is half, 40 to 90.
    car.gearIndex = 4;  // third gear
    hm::SetCarInfo(car);
}

// The log is compared as one string, so drawer, coordinates, colour, text format and order all
// count. A gauge's background comes before its bar and both come before its texts, because later
// strokes cover earlier ones. A deliberate change to the default layout has to be carried into
// this text by hand.
TEST_F(PanelTest, RaceFrameDrawsEveryStrokeAndTextInOrder) {
    InitDefaultPanel();
    PutRace();
    // The clock stood still since the last frame, 1234.5 m into the stage.
    telemetry.stageTime = 83.4567f;
    // Since the stage time above equals the host's, no time passes in this frame and no distance
    // is added. With a different time the trip could move on from 1234.5 at the car's speed.
    telemetry.totalTrip = 1234.5f;
    EXPECT_EQ(RenderProc(nullptr), 0);

    // Drawers: 1 PanelLine, 2 BarLine, 3 BackLine; 4 is the font.
    const char* const expected =
        "1 (30,198)-(400,198) 0x44000000\n"
        // Shift-up lights at 5000 rpm: three of five lit.
        "2 (40,128)-(56.8,128) 0xFFCC1133\n"
        "2 (60.8,128)-(77.6,128) 0xFFCC1133\n"
        "2 (81.6,128)-(98.4,128) 0xFFCC1133\n"
        "3 (102.4,128)-(119.2,128) 0xFF1133CC\n"
        "3 (123.2,128)-(140,128) 0xFF1133CC\n"
        "4 DrawText \"5000 rpm\" -1 (140,119,210,137) 6 0xFFFFFFFF\n"
        "3 (40,148)-(140,148) 0x33FFFFFF\n"
        "2 (40,148)-(90,148) 0xFF11CC33\n"
        "4 DrawText \"Gear\" -1 (40,139,140,157) 5 0xFFFFFFFF\n"
        "4 DrawText \"3\" -1 (140,139,210,157) 5 0xFFFFFFFF\n"
        "3 (40,168)-(140,168) 0x33FFFFFF\n"
        "2 (40,168)-(65,168) 0xFFCC1133\n"
        "4 DrawText \"Lock / Slip\" -1 (40,159,140,177) 5 0xFFFFFFFF\n"
        "4 DrawText \" 25 % \" -1 (140,159,210,177) 6 0xFFFFFFFF\n"
        "3 (40,188)-(140,188) 0x33FFFFFF\n"
        "2 (40,188)-(73.3333,188) 0xFF11CC33\n"
        "4 DrawText \"Boost\" -1 (40,179,140,197) 5 0xFFFFFFFF\n"
        "4 DrawText \"  50 kPa\" -1 (140,179,210,197) 6 0xFFFFFFFF\n"
        "3 (40,208)-(140,208) 0x33FFFFFF\n"
        "2 (40,208)-(140,208) 0xFF1133CC\n"
        "4 DrawText \"Water\" -1 (40,199,140,217) 5 0xFFFFFFFF\n"
        "4 DrawText \" 100 C\" -1 (140,199,210,217) 6 0xFFFFFFFF\n"
        "3 (40,228)-(40,228) 0x33FFFFFF\n"
        "2 (40,228)-(140,228) 0x00000000\n"
        "4 DrawText \"Total Trip\" -1 (40,219,140,237) 5 0xFFFFFFFF\n"
        "4 DrawText \"1234.5 m\" -1 (140,219,210,237) 6 0xFFFFFFFF\n"
        "3 (40,248)-(40,248) 0x33FFFFFF\n"
        "2 (40,248)-(140,248) 0x00000000\n"
        "4 DrawText \"From Start\" -1 (40,239,140,257) 5 0xFFFFFFFF\n"
        "4 DrawText \"1500.0 m\" -1 (140,239,210,257) 6 0xFFFFFFFF\n"
        "3 (40,268)-(40,268) 0x33FFFFFF\n"
        "2 (40,268)-(140,268) 0x00000000\n"
        "4 DrawText \"To Finish\" -1 (40,259,140,277) 5 0xFFFFFFFF\n"
        "4 DrawText \"8765.4 m\" -1 (140,259,210,277) 6 0xFFFFFFFF\n"
        // Time: no label, the time across gauge and digit field.
        "3 (220,128)-(220,128) 0x33FFFFFF\n"
        "2 (220,128)-(320,128) 0x00000000\n"
        "4 DrawText \"Time  01:23.457\" -1 (220,119,390,137) 5 0xFFFFFFFF\n"
        "3 (220,148)-(320,148) 0x33FFFFFF\n"
        "2 (220,148)-(280,148) 0xFF1133CC\n"
        "4 DrawText \"Speed\" -1 (220,139,320,157) 5 0xFFFFFFFF\n"
        "4 DrawText \" 120 km/h\" -1 (320,139,390,157) 6 0xFFFFFFFF\n"
        "3 (220,168)-(320,168) 0x33FFFFFF\n"
        "2 (220,168)-(282.5,168) 0xFF11CC33\n"
        "4 DrawText \"Revolutions\" -1 (220,159,320,177) 5 0xFFFFFFFF\n"
        "4 DrawText \"5000 rpm\" -1 (320,159,390,177) 6 0xFFFFFFFF\n"
        // Steering: the bar grows left from the centre; the indicator first.
        "3 (220,188)-(320,188) 0x33FFFFFF\n"
        "2 (270,188)-(257.5,188) 0xFF1133CC\n"
        "4 DrawText \"Steering\" -1 (220,179,320,197) 5 0xFFFFFFFF\n"
        "4 DrawText \"L\" -1 (335,179,369,197) 4 0xFFFFFFFF\n"
        "4 DrawText \" 25 % \" -1 (320,179,390,197) 6 0xFFFFFFFF\n"
        "3 (220,208)-(320,208) 0x33FFFFFF\n"
        "2 (220,208)-(320,208) 0xFF11CC33\n"
        "4 DrawText \"Throttle\" -1 (220,199,320,217) 5 0xFFFFFFFF\n"
        "4 DrawText \"100 % \" -1 (320,199,390,217) 6 0xFFFFFFFF\n"
        "3 (220,228)-(320,228) 0x33FFFFFF\n"
        "2 (220,228)-(220,228) 0xFFCC1133\n"
        "4 DrawText \"Brake\" -1 (220,219,320,237) 5 0xFFFFFFFF\n"
        "4 DrawText \"  0 % \" -1 (320,219,390,237) 6 0xFFFFFFFF\n"
        "3 (220,248)-(320,248) 0x33FFFFFF\n"
        "2 (220,248)-(270,248) 0xFFCC1133\n"
        "4 DrawText \"HandBrake\" -1 (220,239,320,257) 5 0xFFFFFFFF\n"
        "4 DrawText \" 50 % \" -1 (320,239,390,257) 6 0xFFFFFFFF\n"
        "3 (220,268)-(320,268) 0x33FFFFFF\n"
        "2 (220,268)-(295,268) 0xFF11CC33\n"
        "4 DrawText \"Clutch\" -1 (220,259,320,277) 5 0xFFFFFFFF\n"
        "4 DrawText \" 75 % \" -1 (320,259,390,277) 6 0xFFFFFFFF\n";
    EXPECT_EQ(graphics_double::DrawingLog(), expected);
    // Nothing but drawing happens in a frame.
    for (const auto& record : graphics_double::calls) {
        // Creating an object or setting a width belongs to building the layout. This loop looks at
        // the recorded calls themselves, so it catches such a call even where the drawing log has
        // no line for it.
        EXPECT_TRUE(record.call == Call::Begin || record.call == Call::Draw || record.call == Call::End ||
                    record.call == Call::DrawText)
            << graphics_double::Describe(record);
    }
}

// State 1 follows VisibleInRaces and state 8 follows VisibleInReplays; the other states tried, 0,
// 2 and 9, stay hidden. Test mode overrides both settings and the state, but not a disabled
// plugin, as the last case shows.
TEST_F(PanelTest, PanelIsDrawnInRacesReplaysAndTestMode) {
    struct Case {
        int32_t enabled, gameState, inRaces, inReplays, testMode;
        bool drawn;
    } cases[] = {
        {1, 1, 1, 1, 0, true},  {1, 1, 0, 1, 0, false}, {1, 1, 0, 1, 1, true},  {1, 8, 1, 1, 0, true},
        {1, 8, 1, 0, 0, false}, {1, 8, 1, 0, 1, true},  {1, 2, 1, 1, 0, false}, {1, 9, 1, 1, 0, false},
        {1, 2, 1, 1, 1, true},  {1, 9, 1, 1, 1, true},  {1, 0, 1, 1, 0, false}, {1, 0, 0, 0, 1, true},
        {0, 1, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", state " << c.gameState << ", races "
                                        << c.inRaces << ", replays " << c.inReplays << ", test " << c.testMode);
        // The fixture is set up again by hand, so that settings, telemetry and recorded calls of
        // one case do not leak into the next.
        SetUp();
        InitDefaultPanel();
        PutRace();
        // Has to come after PutRace, which sets state 1 itself.
        hm::SetGameState(c.gameState);
        // Reset last before the frame, so that the word reads checked below are those of
        // RenderProc and not of the preparation.
        hm::ClearCounters();
        settings.PluginEnable = c.enabled;
        settings.VisibleInRaces = c.inRaces;
        settings.VisibleInReplays = c.inReplays;
        TestMode.on = c.testMode;
        EXPECT_EQ(RenderProc(nullptr), 0);
        EXPECT_EQ(!graphics_double::calls.empty(), c.drawn);
        // Sampled whenever the plugin is enabled, shown or not.
        EXPECT_EQ(hm::wordReads > 0, c.enabled == 1);
        // A disabled plugin leaves the telemetry untouched: the state stays 0 although the host
        // reports 1.
        EXPECT_EQ(telemetry.gameState, c.enabled ? c.gameState : 0);
    }
}

TEST_F(PanelTest, NoVisibleGaugesDrawsOnlyAnEmptyBackground) {
    // Set before the layout is built, since the background gets its length there. With no cells it
    // starts and ends at x 30.
    settings.NumVisibleGauges = 0;
    InitDefaultPanel();
    // No race is set up here, so without test mode nothing would be drawn.
    TestMode.on = 1;
    RenderProc(nullptr);
    EXPECT_EQ(graphics_double::DrawingLog(), "1 (30,118)-(30,118) 0x44000000\n");
}

TEST_F(PanelTest, CellsBeyondTheVisibleCountAreNotDrawn) {
    settings.NumVisibleGauges = 2;
    InitDefaultPanel();
    settings.NumVisibleGauges = 1;  // changed without a rebuild: the frame follows it
    // Called directly and not through RenderProc, so neither the game state nor the visibility
    // settings decide whether the panel appears.
    DrawPanel();
    for (const auto& record : graphics_double::calls) {
        if (record.call == Call::DrawText) {
            // Texts in the first row have their top at 119 and those of the second cell at 139, so
            // a text of the dropped gauge would fail here.
            EXPECT_EQ(record.box.top, 119) << record.text;
        }
    }
}

// Only the ShiftUpLight gauge, with the given light count and value.
std::string DrawLights(int32_t lights, float value) {
    settings.NumberShiftUpLights = lights;
    // Written straight into the slot. DrawPanel does not sample the host, so the value is still
    // there when the lights are drawn.
    GaugeSlots[ShiftUpLight].value = value;
    graphics_double::ClearCalls();
    DrawPanel();
    std::string log = graphics_double::DrawingLog();
    // Expects the background to be the first line of the log. Cutting at the first text then
    // leaves one line per light, provided ShiftUpLight is the only visible gauge.
    log = log.substr(log.find('\n') + 1);                  // the background
    return log.substr(0, log.find("4 DrawText"));          // the readout
}

// Lit lights go through drawer 2 and unlit ones through drawer 3, so the count is the number of
// lines that begin with drawer 2.
int32_t LitLights(const std::string& log) {
    int32_t lit = 0;
    for (size_t at = log.find("2 ("); at != std::string::npos; at = log.find("2 (", at + 1)) {
        // A match counts only at the start of a line; otherwise the end of a longer drawer number
        // such as "12 (" would be taken for a lit light.
        if (at == 0 || log[at - 1] == '\n') ++lit;
    }
    return lit;
}

// With five lights the span from 4000 to 6000 has four steps of 500, and the first light comes on
// at the minimum itself. At 5999 that makes 1999 / 500, rounded down to 3, plus 1: four lit.
// Values far outside stay within 0 to 5, and NaN counts as the minimum. A single light is lit at
// any value tried, even 0.
TEST_F(PanelTest, ShiftUpLightsLightFromTheMinimumToTheMaximum) {
    settings.NumVisibleGauges = 1;
    InitDefaultPanel();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int32_t lights;
        float value;
        int32_t lit;
    } cases[] = {
        {5, 3999.0f, 0}, {5, 4000.0f, 1}, {5, 4499.0f, 1}, {5, 4500.0f, 2}, {5, 5999.0f, 4},
        {5, 6000.0f, 5}, {5, 9000.0f, 5}, {5, 1e30f, 5},   {5, -1e30f, 0},  {5, nan, 1},
        {1, 0.0f, 1},    {1, 9000.0f, 1}, {0, 9000.0f, 0}, {-3, 9000.0f, 0},
    };
    for (const Case& c : cases) {
        const std::string log = DrawLights(c.lights, c.value);
        EXPECT_EQ(LitLights(log), c.lit) << c.lights << " lights at " << c.value << "\n" << log;
        // Lit or not, a light is one stroke, so the line count equals the light count; zero and
        // negative counts draw none.
        const int32_t drawn = c.lights > 0 ? c.lights : 0;
        EXPECT_EQ(static_cast<int32_t>(std::count(log.begin(), log.end(), '\n')), drawn);
    }

    // Without a span every value is as good as the minimum: one light.
    settings.MinRevShiftUpLight = settings.MaxRevShiftUpLight = 0.0f;
    // The rebuild brings the new limits into the slot. They are equal, so a plain division by the
    // span would divide by zero.
    ASSERT_EQ(BuildPanel(), 0);
    EXPECT_EQ(LitLights(DrawLights(5, 3000.0f)), 1);
}

// Five lights leave four gaps of 4 pixels: (100 - 16) / 5 = 16.8 for a light, and 20.8 from one
// start to the next.
TEST_F(PanelTest, ShiftUpLightsShareTheGaugeLength) {
    settings.NumVisibleGauges = 1;
    InitDefaultPanel();
    // Lights of 16.8 every 20.8 pixels.
    EXPECT_EQ(DrawLights(5, 0.0f),
              "3 (40,128)-(56.8,128) 0xFF1133CC\n"
              "3 (60.8,128)-(77.6,128) 0xFF1133CC\n"
              "3 (81.6,128)-(98.4,128) 0xFF1133CC\n"
              "3 (102.4,128)-(119.2,128) 0xFF1133CC\n"
              "3 (123.2,128)-(140,128) 0xFF1133CC\n");
    // Too many for the gauge: each keeps one pixel and the gaps shrink, here
    // from 4 to 4 - (1 - (100 - 29 * 4) / 30).
    const std::string crowded = DrawLights(30, 0.0f);
    // The nested find cuts after the second line break. Two lights are enough to show the spacing:
    // one pixel plus a gap of 2.4667 puts the second at 43.4667.
    EXPECT_EQ(crowded.substr(0, crowded.find('\n', crowded.find('\n') + 1) + 1),
              "3 (40,128)-(41,128) 0xFF1133CC\n"
              "3 (43.4667,128)-(44.4667,128) 0xFF1133CC\n");

    // No more lights than the gauge has pixels: 100 here, 50 at half scale.
    struct Case {
        int32_t lights;
        float scale;
        int32_t drawn;
    } cases[] = {{50000, 1.0f, 100}, {101, 1.0f, 100}, {100, 1.0f, 100}, {50000, 0.5f, 50}, {50000, 0.001f, 0}};
    for (const Case& c : cases) {
        // Changed without a rebuild, since the limit follows the scale at drawing time. At 0.001
        // the gauge is a tenth of a pixel long and gets no light.
        settings.MorvelScale = c.scale;
        const std::string log = DrawLights(c.lights, 0.0f);
        EXPECT_EQ(static_cast<int32_t>(std::count(log.begin(), log.end(), '\n')), c.drawn) << c.lights << " at " << c.scale;
    }
}

// The readout text of one gauge in a frame, from its value and percent.
std::string Readout(GaugeId id, float value, float percent = 0.0f) {
    GaugeSlots[id].value = value;
    GaugeSlots[id].percent = percent;
    DrawPanel();
    // Returned as a std::string, a copy that the next frame cannot overwrite.
    return GaugeSlots[id].readout.text;
}

// Values are in the unit shown, so 62.137119 reads 62 under km/h as well as under mph. Percent
// gauges print the percent and drop its sign, so -12.6 becomes 13, and infinity prints as 0.
// Numbers are padded on the left to keep their width, but longer ones are not cut to it.
TEST_F(PanelTest, ReadoutsShowEachGaugeInItsFormat) {
    InitDefaultPanel();
    struct Case {
        GaugeId id;
        float value, percent;
        const char* text;
    } cases[] = {
        {ShiftUpLight, 5000.0f, 0, "5000 rpm"},
        {ShiftUpLight, 123.5f, 0, " 124 rpm"},
        {WaterTemperature, 99.49f, 0, "  99 C"},
        {Speed, 62.137119f, 0, "  62 km/h"},
        {Revolutions, 12345.0f, 0, "12345 rpm"},
        {BoostPressure, 150000.0f, 0, " 150 kPa"},
        {BoostPressure, -20000.0f, 0, " -20 kPa"},
        {Gear, -1.0f, 0, "R"},
        {Gear, 0.0f, 0, "N"},
        {Gear, 3.0f, 0, "3"},
        {Gear, std::nanf(""), 0, "N"},
        {TotalTrip, 0.0f, 0, "0.0 m"},
        {FromStart, 1234.56f, 0, "1234.6 m"},
        {ToFinish, -12.0f, 0, "-12.0 m"},
        {ToFinish, 1e12f, 0, "999999995904.0 "},  // cut to 15 characters
        {LockSlip, 0.25f, 25.0f, " 25 % "},
        {Throttle, 1.0f, 100.0f, "100 % "},
        {Brake, 0.0f, -12.6f, " 13 % "},
        {HandBrake, 0.0f, 1234.4f, "1234 % "},
        {Clutch, 0.0f, std::numeric_limits<float>::infinity(), "  0 % "},
        {Steering, -0.25f, 25.0f, " 25 % "},
    };
    for (const Case& c : cases) EXPECT_EQ(Readout(c.id, c.value, c.percent), c.text) << c.id << " at " << c.value;

    // Time takes its text from the telemetry and ignores the slot's value, so the 0 passed below
    // has no effect.
    telemetry.stageTime = 83.4567f;
    EXPECT_EQ(Readout(Time, 0.0f), "Time  01:23.457");

    // mph and F come with the layout.
    settings.UseMilePerHour = 1;
    settings.UseDegreeFahrenheit = 1;
    // The unit text is stored in the slot when the layout is built; without this call the readouts
    // would keep km/h and C.
    ASSERT_EQ(BuildPanel(), 0);
    EXPECT_EQ(Readout(Speed, 62.137119f), "  62 mph");
    EXPECT_EQ(Readout(WaterTemperature, 212.0f), " 212 F");
}

// There is no dead zone: 0.001 already reads "R". Negative zero and NaN are neither below nor
// above zero, so both read "C".
TEST_F(PanelTest, SteeringIndicatorShowsTheSide) {
    InitDefaultPanel();
    struct Case {
        float value;
        const char* side;
    } cases[] = {{-0.25f, "L"}, {0.0f, "C"}, {-0.0f, "C"}, {0.001f, "R"}, {std::nanf(""), "C"}};
    for (const Case& c : cases) {
        // Called for the frame it draws, which updates the indicator; the returned percent text is
        // not needed.
        Readout(Steering, c.value);
        EXPECT_STREQ(panel.SteeringIndicator.text, c.side) << c.value;
    }
}

// The time is rounded to whole milliseconds once, and only then split, so
// that the readout never shows a second short just before a whole second.
TEST(FormatLapTime, RoundsToMillisecondsThenSplits) {
    // 59.9996 s rounds to 60000 ms and splits into 01:00.000; splitting first could give 60 in the
    // seconds field. Minutes have two digits and start again after 99, so 6000 s reads 00:00.000
    // and 6061.5 s reads 01:01.500. NaN and infinity give zero time.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00.000"},       {83.4567f, "01:23.457"},  {59.9996f, "01:00.000"},
        {9.9995f, "00:10.000"},    {119.9996f, "02:00.000"}, {60.0f, "01:00.000"},
        {5999.999f, "99:59.999"},  {6000.0f, "00:00.000"},   {5999.9996f, "00:00.000"},
        {6061.5f, "01:01.500"},    {std::nanf(""), "00:00.000"},
        {std::numeric_limits<float>::infinity(), "00:00.000"},
    };
    for (const Case& c : cases) EXPECT_STREQ(FormatLapTime(c.seconds), c.text) << c.seconds;

    // Past the range of the milliseconds the text is still a time of its form.
    EXPECT_EQ(std::strlen(FormatLapTime(1e10f)), 9u);
    // Compares the two pointers, not the texts. A caller has to use or copy one result before
    // asking for the next, because the second call overwrites the first.
    EXPECT_EQ(FormatLapTime(1.0f), FormatLapTime(2.0f)) << "one static buffer";
}

}  // namespace
