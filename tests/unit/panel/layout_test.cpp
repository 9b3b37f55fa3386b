// The panel's layout: drawing objects, geometry of every gauge, the warnings
// about repeated cells, and the failures that leave the panel as it was.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "panel/rounding.h"
#include "unit/panel/panel_fixture.h"

namespace {

using graphics_double::Call;

std::string Point(const Point2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g,%g)", p.x, p.y);
    return text;
}

// The colour is padded to eight hex digits, so colour 0 reads 0x00000000 and expected strings line
// up digit for digit.
std::string Line(const Stroke& s) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "0x%08X", s.colour);
    return Point(s.from) + "-" + Point(s.to) + " " + colour;
}

// The item's colour is not part of the string, so a test that cares about it has to compare it
// separately.
std::string Text(const TextItem& t) {
    return "\"" + std::string(t.text) + "\" " + Box(t.box) + " " + std::to_string(t.format);
}

// One line per slot: its cell, whether it is shown, its texts, strokes, unit
// and range.
std::string DescribeSlot(const GaugeSlot& slot) {
    char range[64];
    std::snprintf(range, sizeof range, "%g..%g", slot.minimum, slot.maximum);
    // Value, percent and text colours are left out here; the default layout test checks them on
    // the slots directly.
    return std::to_string(slot.position) + (slot.visible ? " shown " : " hidden ") + Text(slot.label) + " | " +
           Text(slot.readout) + " | bar " + Line(slot.bar) + " | back " + Line(slot.back) + " | \"" + slot.unit +
           "\" " + range;
}

// Lines come in GaugeSlots order, so a mismatch at index n in an expected list is about slot n,
// whatever cell that slot sits on.
std::vector<std::string> DescribeSlots() {
    std::vector<std::string> lines;
    for (const GaugeSlot& slot : GaugeSlots) lines.push_back(DescribeSlot(slot));
    return lines;
}

// Covers the calls recorded since the last ClearCalls or Reset, in the order they were made, so
// comparing the whole list also catches an extra call or a changed order.
std::vector<std::string> DescribeCalls() {
    std::vector<std::string> lines;
    for (const auto& record : graphics_double::calls) lines.push_back(graphics_double::Describe(record));
    return lines;
}

// The double numbers its objects from 1 in creation order, so object n sits at index n - 1. The
// line must be one the double made.
float WidthOf(const GraphicsLine* line) { return graphics_double::objects[graphics_double::NumberOf(line) - 1].width; }

// One frame with the panel shown: its strokes and texts where they are
// drawn. The font a layout makes first is left out: it is the font's height
// that follows the settings, not the geometry.
std::string RenderFrameInTestMode() {
    TestMode.on = 1;
    graphics_double::ClearCalls();
    RenderProc(nullptr);
    std::string log = graphics_double::DrawingLog();
    const std::string font = std::to_string(graphics_double::NumberOf(panel.objects.font)) + " DrawText";
    for (size_t at = log.find(font); at != std::string::npos; at = log.find(font, at))
        log.replace(at, font.size() - std::strlen(" DrawText"), "font");
    return log;
}

TEST_F(PanelTest, DefaultSettingsLayTheWholePanelOutToThePixel) {
    ASSERT_EQ(InitProc(kDevice), 0);

    const std::vector<std::string> calls = {
        "CreateLine -> 1",
        "CreateLine -> 2",
        "CreateLine -> 3",
        "CreateFont 17 0 700 0 0 1 0 0 1 \"Arial\" -> 4",
        "1 SetWidth 176",
        "2 SetWidth 16",
        "3 SetWidth 16",
    };
    EXPECT_EQ(DescribeCalls(), calls);
    for (const auto& record : graphics_double::calls) {
        if (record.call == Call::CreateLine || record.call == Call::CreateFont) {
            EXPECT_EQ(record.device, kDevice);
        }
    }
    EXPECT_EQ(graphics_double::NumberOf(LineFor(LineRole::Panel)), 1);
    EXPECT_EQ(graphics_double::NumberOf(LineFor(LineRole::Bar)), 2);
    EXPECT_EQ(graphics_double::NumberOf(LineFor(LineRole::Back)), 3);
    EXPECT_EQ(graphics_double::NumberOf(panel.objects.font), 4);
    EXPECT_TRUE(system_double::shownBoxes.empty());

    EXPECT_EQ(Line(panel.PanelBackground), "(30,198)-(400,198) 0x44000000");
    EXPECT_EQ(Text(panel.SteeringIndicator), "\"C\" (335,179,369,197) 4");
    EXPECT_EQ(panel.SteeringIndicator.colour, 0xFFFFFFFFu);

    const std::vector<std::string> slots = {
        "0 shown \"ShiftUpLight\" (40,119,140,137) 5 | \"\" (140,119,210,137) 6"
        " | bar (40,128)-(40,128) 0xFFCC1133 | back (40,128)-(140,128) 0xFF1133CC | \" rpm\" 4000..6000",
        "1 shown \"Gear\" (40,139,140,157) 5 | \"\" (140,139,210,157) 5"
        " | bar (40,148)-(40,148) 0xFF11CC33 | back (40,148)-(140,148) 0x33FFFFFF | \"\" -1..6",
        "2 shown \"Lock / Slip\" (40,159,140,177) 5 | \"\" (140,159,210,177) 6"
        " | bar (40,168)-(40,168) 0xFFCC1133 | back (40,168)-(140,168) 0x33FFFFFF | \" %\" 0..1",
        "3 shown \"Boost\" (40,179,140,197) 5 | \"\" (140,179,210,197) 6"
        " | bar (40,188)-(40,188) 0xFF11CC33 | back (40,188)-(140,188) 0x33FFFFFF | \" kPa\" 0..150000",
        "4 shown \"Water\" (40,199,140,217) 5 | \"\" (140,199,210,217) 6"
        " | bar (40,208)-(40,208) 0xFF1133CC | back (40,208)-(140,208) 0x33FFFFFF | \" C\" 0..50",
        "5 shown \"Total Trip\" (40,219,140,237) 5 | \"\" (140,219,210,237) 6"
        " | bar (40,228)-(140,228) 0x00000000 | back (40,228)-(40,228) 0x33FFFFFF | \" m\" 0..90000",
        "6 shown \"From Start\" (40,239,140,257) 5 | \"\" (140,239,210,257) 6"
        " | bar (40,248)-(140,248) 0x00000000 | back (40,248)-(40,248) 0x33FFFFFF | \" m\" 0..90000",
        "7 shown \"To Finish\" (40,259,140,277) 5 | \"\" (140,259,210,277) 6"
        " | bar (40,268)-(140,268) 0x00000000 | back (40,268)-(40,268) 0x33FFFFFF | \" m\" 0..90000",
        "8 shown \"Time\" (220,119,320,137) 5 | \"Time  00:00.000\" (220,119,390,137) 5"
        " | bar (220,128)-(320,128) 0x00000000 | back (220,128)-(220,128) 0x33FFFFFF | \"\" 0..1",
        "9 shown \"Speed\" (220,139,320,157) 5 | \"\" (320,139,390,157) 6"
        " | bar (220,148)-(220,148) 0xFF1133CC | back (220,148)-(320,148) 0x33FFFFFF | \" km/h\" 0..200",
        "10 shown \"Revolutions\" (220,159,320,177) 5 | \"\" (320,159,390,177) 6"
        " | bar (220,168)-(220,168) 0xFF11CC33 | back (220,168)-(320,168) 0x33FFFFFF | \" rpm\" 0..8000",
        "11 shown \"Steering\" (220,179,320,197) 5 | \"\" (320,179,390,197) 6"
        " | bar (270,188)-(270,188) 0xFF1133CC | back (220,188)-(320,188) 0x33FFFFFF | \" %\" -1..1",
        "12 shown \"Throttle\" (220,199,320,217) 5 | \"\" (320,199,390,217) 6"
        " | bar (220,208)-(220,208) 0xFF11CC33 | back (220,208)-(320,208) 0x33FFFFFF | \" %\" 0..1",
        "13 shown \"Brake\" (220,219,320,237) 5 | \"\" (320,219,390,237) 6"
        " | bar (220,228)-(220,228) 0xFFCC1133 | back (220,228)-(320,228) 0x33FFFFFF | \" %\" 0..1",
        "14 shown \"HandBrake\" (220,239,320,257) 5 | \"\" (320,239,390,257) 6"
        " | bar (220,248)-(220,248) 0xFFCC1133 | back (220,248)-(320,248) 0x33FFFFFF | \" %\" 0..1",
        "15 shown \"Clutch\" (220,259,320,277) 5 | \"\" (320,259,390,277) 6"
        " | bar (220,268)-(220,268) 0xFF11CC33 | back (220,268)-(320,268) 0x33FFFFFF | \" %\" 0..1",
    };
    EXPECT_EQ(DescribeSlots(), slots);
    for (const GaugeSlot& slot : GaugeSlots) {
        EXPECT_EQ(slot.label.colour, 0xFFFFFFFFu);
        EXPECT_EQ(slot.readout.colour, 0xFFFFFFFFu);
        EXPECT_EQ(slot.value, 0.0f);
        EXPECT_EQ(slot.percent, 0.0f);
    }
}

TEST_F(PanelTest, ScaleSizesFontWidthsAndGeometry) {
    settings.MorvelScale = 1.5f;
    ASSERT_EQ(InitProc(kDevice), 0);
    // Widths are multiplied by the scale, 176 * 1.5 = 264 and 16 * 1.5 = 24. The font height of 17
    // gives 25.5, which goes up to 26.
    const std::vector<std::string> calls = {
        "CreateLine -> 1", "CreateLine -> 2", "CreateLine -> 3", "CreateFont 26 0 700 0 0 1 0 0 1 \"Arial\" -> 4",
        "1 SetWidth 264",  "2 SetWidth 24",   "3 SetWidth 24",
    };
    EXPECT_EQ(DescribeCalls(), calls);
    // Margins and lengths are scaled, the layout origin is not.
    EXPECT_EQ(Line(panel.PanelBackground), "(30,242)-(585,242) 0x44000000");
    // The origin stays at 30 and only the margin grows, so the label starts at 30 + 10 * 1.5 = 45.
    EXPECT_EQ(Text(GaugeSlots[ShiftUpLight].label), "\"ShiftUpLight\" (45,124,195,150) 5");
    // Steering: x = 315, y = 227; its readout ends at 570, and the indicator
    // starts at the rounded 570 - 82.5.
    EXPECT_EQ(Line(GaugeSlots[Steering].bar), "(390,227)-(390,227) 0xFF1133CC");
    // The left edge of 487.5 is rounded up to 488. At scale 1 the same offset is 55, which gives
    // 390 - 55 = 335 in the default layout.
    EXPECT_EQ(Box(panel.SteeringIndicator.box), "(488,214,539,240)");
}

// Sizes a device of its back buffer's size cannot draw are asked as the
// largest it can: the font at most 512 pixels and no taller than the screen,
// a band no wider than covers the whole screen from the row it runs on. The
// geometry keeps its size, and is drawn clipped.
TEST_F(PanelTest, SizesBeyondTheScreenAreAskedAsTheLargestItCanDraw) {
    struct {
        const char* what;
        PixelSize screen;
        float scale;
        int32_t fontHeight;
        float gaugeWidth;
        int32_t perColumn;
        float layoutY;
        const char* calls;
    } cases[] = {
        {"a panel 130 times its size", {1024, 768}, 130.0f, 17, 16.0f, 8, 110.0f,
         "CreateFont 512|1 SetWidth 22880|2 SetWidth 2080|3 SetWidth 2080"},
        {"on a smaller screen", {640, 480}, 130.0f, 17, 16.0f, 8, 110.0f,
         "CreateFont 480|1 SetWidth 22880|2 SetWidth 2080|3 SetWidth 2080"},
        {"on a 2160-line screen", {3840, 2160}, 130.0f, 17, 16.0f, 8, 110.0f,
         "CreateFont 512|1 SetWidth 22880|2 SetWidth 2080|3 SetWidth 2080"},
        {"with no size to be had", {0, 0}, 130.0f, 17, 16.0f, 8, 110.0f,
         "CreateFont 512|1 SetWidth 22880|2 SetWidth 2080|3 SetWidth 2080"},
        {"a negative font height", {1024, 768}, 1.0f, -2000, 16.0f, 8, 110.0f,
         "CreateFont -512|1 SetWidth 176|2 SetWidth 16|3 SetWidth 16"},
        {"the largest font as asked", {1024, 768}, 1.0f, 512, 16.0f, 8, 110.0f,
         "CreateFont 512|1 SetWidth 176|2 SetWidth 16|3 SetWidth 16"},
        // Every band runs on row 10: 758 pixels from the bottom.
        {"bands wider than the screen on a row of it", {1024, 768}, 1.0f, 17, 100000.0f, 1, -50000.0f,
         "CreateFont 17|1 SetWidth 1518|2 SetWidth 1518|3 SetWidth 1518"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        graphics_double::backBuffer = c.screen;
        settings.MorvelScale = c.scale;
        settings.FontHeight = c.fontHeight;
        settings.GaugeWidth = c.gaugeWidth;
        settings.GaugesPerColumn = c.perColumn;
        settings.MorvelLayoutY = c.layoutY;
        ASSERT_EQ(InitProc(kDevice), 0);
        const std::vector<std::string> calls = DescribeCalls();
        ASSERT_EQ(calls.size(), 7u);
        EXPECT_EQ(calls[3].substr(0, calls[3].find(' ', 11)) + "|" + calls[4] + "|" + calls[5] + "|" + calls[6],
                  c.calls);
    }
    // The geometry as the settings make it.
    EXPECT_EQ(Line(panel.PanelBackground), "(30,10)-(2920,10) 0x44000000");
}

TEST_F(PanelTest, UnitSettingsChooseSpeedAndWaterUnits) {
    // All four combinations are tried, so a setting that leaked into the other gauge's unit would
    // show. Each unit begins with a space because it is appended directly to the number.
    struct Case {
        int32_t milesPerHour, fahrenheit;
        const char* speedUnit;
        const char* waterUnit;
    } cases[] = {{0, 0, " km/h", " C"}, {1, 0, " mph", " C"}, {0, 1, " km/h", " F"}, {1, 1, " mph", " F"}};
    ASSERT_EQ(InitProc(kDevice), 0);
    for (const Case& c : cases) {
        settings.UseMilePerHour = c.milesPerHour;
        settings.UseDegreeFahrenheit = c.fahrenheit;
        // The drawers from InitProc are kept and only the layout is rebuilt, as happens when
        // settings change while the device stays.
        ASSERT_EQ(BuildPanel(), 0);
        EXPECT_STREQ(GaugeSlots[Speed].unit, c.speedUnit);
        EXPECT_STREQ(GaugeSlots[WaterTemperature].unit, c.waterUnit);
    }
}

// The panel's size in cells follows NumVisibleGauges, GaugesPerColumn and the
// largest position.
TEST_F(PanelTest, CellCountsSizeThePanel) {
    struct Case {
        const char* what;
        int32_t visibleGauges, perColumn, clutchPosition;
        float panelHeight;  // PanelLine's width
        const char* background;
        const char* clutchLabel;
        int32_t shownSlots;  // from ShiftUpLight on: slots with visible set
    } cases[] = {
        {"defaults", -1, 8, 15, 176, "(30,198)-(400,198)", "(220,259,320,277)", 16},
        {"no gauges", 0, 8, 15, 16, "(30,118)-(30,118)", "(220,259,320,277)", 0},
        {"five gauges", 5, 8, 15, 116, "(30,168)-(220,168)", "(220,259,320,277)", 5},
        {"largest position 20", -1, 8, 20, 176, "(30,198)-(580,198)", "(400,199,500,217)", 16},
        {"one per column", -1, 1, 15, 36, "(30,128)-(2920,128)", "(2740,119,2840,137)", 16},
        {"no gauges per column", -1, 0, 15, 36, "(30,128)-(2920,128)", "(2740,119,2840,137)", 16},
        {"negative per column", 3, -2, 15, 36, "(30,128)-(580,128)", "(2740,119,2840,137)", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        settings.NumVisibleGauges = c.visibleGauges;
        settings.GaugesPerColumn = c.perColumn;
        settings.Clutch = c.clutchPosition;
        ASSERT_EQ(InitProc(kDevice), 0);
        EXPECT_EQ(WidthOf(LineFor(LineRole::Panel)), c.panelHeight);
        EXPECT_EQ(Line(panel.PanelBackground), std::string(c.background) + " 0x44000000");
        EXPECT_EQ(Box(GaugeSlots[Clutch].label.box), c.clutchLabel);
        int32_t shown = 0;
        for (const GaugeSlot& slot : GaugeSlots) shown += slot.visible;
        EXPECT_EQ(shown, c.shownSlots);
        for (const GaugeSlot& slot : GaugeSlots) {
            const bool inRange = c.visibleGauges < 0 || slot.position < c.visibleGauges;
            EXPECT_EQ(slot.visible, inRange ? 1 : 0) << slot.label.text;
        }
    }
}

// Only shown gauges on one cell are drawn over each other: hidden ones may
// share a number, as the template tells players to hide a gauge with -1.
// The boxes come with positions that may have changed, not at a step of the
// scale or the placement.
TEST_F(PanelTest, ShownGaugesOnOneCellAreWarnedOfWhenPositionsMayHaveChanged) {
    settings.Gear = -1;
    settings.LockSlip = -1;
    settings.NumVisibleGauges = 14;
    settings.Clutch = 14;  // with HandBrake, on a cell beyond the shown ones
    settings.Steering = 13;
    settings.Throttle = 13;  // with Brake, three on one shown cell
    ASSERT_EQ(InitProc(kDevice), 0);

    const std::vector<ShownBox> boxes = {
        {"Position Repetition\n\"Steering\" and \"Throttle\"", "Warning"},
        {"Position Repetition\n\"Steering\" and \"Brake\"", "Warning"},
        {"Position Repetition\n\"Throttle\" and \"Brake\"", "Warning"},
    };
    EXPECT_EQ(system_double::shownBoxes, boxes);
    // Hidden, and still laid out on their cell; the three share one cell.
    EXPECT_EQ(GaugeSlots[Gear].visible, 0);
    EXPECT_EQ(GaugeSlots[LockSlip].visible, 0);
    EXPECT_EQ(GaugeSlots[Clutch].visible, 0);
    EXPECT_EQ(Box(GaugeSlots[Throttle].label.box), Box(GaugeSlots[Brake].label.box));
    EXPECT_EQ(Box(GaugeSlots[Steering].label.box), Box(GaugeSlots[Brake].label.box));

    // As after a step of the scale: nothing again.
    system_double::Reset();
    settings.MorvelScale = 1.01f;
    ASSERT_EQ(BuildPanel(), 0);
    EXPECT_TRUE(system_double::shownBoxes.empty());

    // As after "Load Settings".
    ASSERT_EQ(BuildPanel(PositionWarnings::Shown), 0);
    EXPECT_EQ(system_double::shownBoxes, boxes);

    // A layout that fails before its boxes leaves them to the next one.
    system_double::Reset();
    graphics_double::FailCall(Call::CreateFont, 4);
    EXPECT_LT(BuildPanel(PositionWarnings::Shown), 0);
    EXPECT_TRUE(system_double::shownBoxes.empty());
    ASSERT_EQ(BuildPanel(), 0);
    EXPECT_EQ(system_double::shownBoxes, boxes);
}

// Each box holds the game until it is closed: after a few, one box counts
// the pairs left.
TEST_F(PanelTest, TheBoxesAboutSharedCellsAreBounded) {
    struct Case {
        int32_t onCellZero;  // the first gauges in GaugeId order
        size_t boxes;
        const char* last;
    } cases[] = {
        {4, 6, "Position Repetition\n\"Lock / Slip\" and \"Boost\""},
        {16, 6, "Position Repetition\n115 more pairs of gauges share a position."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onCellZero);
        SetUp();
        int32_t* const positions[] = {&settings.Position.ShiftUpLight, &settings.Gear, &settings.LockSlip,
                                      &settings.BoostPressure, &settings.WaterTemperature,
                                      &settings.Position.TotalTrip, &settings.Position.FromStart,
                                      &settings.Position.ToFinish, &settings.Position.Time, &settings.Speed,
                                      &settings.Revolutions, &settings.Steering, &settings.Throttle, &settings.Brake,
                                      &settings.HandBrake, &settings.Clutch};
        for (int32_t i = 0; i < c.onCellZero; ++i) *positions[i] = 0;
        ASSERT_EQ(InitProc(kDevice), 0);
        ASSERT_EQ(system_double::shownBoxes.size(), c.boxes);
        EXPECT_EQ(system_double::shownBoxes[0].text, "Position Repetition\n\"ShiftUpLight\" and \"Gear\"");
        EXPECT_EQ(system_double::shownBoxes.back(), (ShownBox{c.last, "Warning"}));
    }
}

// While the boxes of a new layout are open the game may draw frames: they
// show the layout the panel had, whole, until the new one is complete.
TEST_F(PanelTest, WhileItsBoxesAreOpenThePanelDrawsTheLayoutItHad) {
    InitDefaultPanel();
    const std::string before = RenderFrameInTestMode();
    ASSERT_NE(before.find("1 (30,198)-(400,198) 0x44000000"), std::string::npos) << before;
    ASSERT_NE(before.find("font DrawText \"Gear\" -1 (40,139,140,157)"), std::string::npos) << before;

    settings.MorvelLayoutX = 500.0f;
    settings.Gear = 0;  // on ShiftUpLight's cell
    std::vector<std::string> framesWhileOpen;
    system_double::whileBoxOpen = [&] { framesWhileOpen.push_back(RenderFrameInTestMode()); };
    ASSERT_EQ(BuildPanel(PositionWarnings::Shown), 0);
    ASSERT_EQ(framesWhileOpen.size(), 1u);
    EXPECT_EQ(framesWhileOpen[0], before);

    system_double::whileBoxOpen = nullptr;
    EXPECT_NE(RenderFrameInTestMode().find("1 (500,198)-(870,198) 0x44000000"), std::string::npos);
}

TEST_F(PanelTest, RefusedGaugeWidthFailsAfterTheGeometryIsRebuilt) {
    InitDefaultPanel();
    settings.GaugeWidth = 0;
    EXPECT_LT(BuildPanel(), 0);

    const std::vector<std::string> calls = {
        "CreateFont 17 0 700 0 0 1 0 0 1 \"Arial\" -> 5",
        "4 Release",
        "1 SetWidth 48",
        "2 SetWidth 0 failed",
    };
    EXPECT_EQ(DescribeCalls(), calls);
    EXPECT_EQ(WidthOf(LineFor(LineRole::Panel)), 48.0f);
    EXPECT_EQ(WidthOf(LineFor(LineRole::Bar)), 16.0f);
    EXPECT_EQ(WidthOf(LineFor(LineRole::Back)), 16.0f);
    // Rows now 4 pixels apart, the first on the top margin.
    EXPECT_EQ(Box(GaugeSlots[ShiftUpLight].label.box), "(40,111,140,129)");
    EXPECT_EQ(Box(GaugeSlots[Gear].label.box), "(40,115,140,133)");

    // That half-built layout is not drawn, and no frame reports it.
    TestMode.on = 1;
    graphics_double::ClearCalls();
    EXPECT_EQ(RenderProc(nullptr), 0);
    EXPECT_EQ(graphics_double::DrawingLog(), "");
    EXPECT_TRUE(system_double::shownBoxes.empty());

    // A later layout that succeeds brings the panel back.
    settings.GaugeWidth = 16;
    ASSERT_EQ(BuildPanel(), 0);
    graphics_double::ClearCalls();
    RenderProc(nullptr);
    EXPECT_NE(graphics_double::DrawingLog(), "");
}

TEST_F(PanelTest, BuildWithoutFontChangesNothingAndWarnsOfNothing) {
    settings.Gear = 0;  // repeated with ShiftUpLight

    // Before any device, as from the menu.
    EXPECT_LT(BuildPanel(), 0);
    EXPECT_TRUE(graphics_double::calls.empty());
    EXPECT_TRUE(system_double::shownBoxes.empty());
    for (const GaugeSlot& slot : GaugeSlots) EXPECT_EQ(slot.label.text[0], '\0');

    // With a device whose font cannot be made: the earlier font and layout stay.
    ASSERT_EQ(InitProc(kDevice), 0);
    const std::vector<std::string> before = DescribeSlots();
    system_double::Reset();
    graphics_double::ClearCalls();
    graphics_double::FailCall(Call::CreateFont, 2);
    settings.MorvelScale = 2.0f;
    EXPECT_LT(BuildPanel(), 0);
    EXPECT_EQ(DescribeCalls(), std::vector<std::string>{"CreateFont 34 0 700 0 0 1 0 0 1 \"Arial\" failed"});
    EXPECT_EQ(graphics_double::NumberOf(panel.objects.font), 4);
    EXPECT_EQ(DescribeSlots(), before);
    EXPECT_TRUE(system_double::shownBoxes.empty());
}

TEST_F(PanelTest, InitFailsWithoutDeviceOrDrawers) {
    EXPECT_LT(InitProc(nullptr), 0);
    EXPECT_TRUE(graphics_double::calls.empty());

    for (int32_t failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        SetUp();
        graphics_double::FailCall(Call::CreateLine, failing);
        EXPECT_LT(InitProc(kDevice), 0);
        EXPECT_EQ(graphics_double::callCount, static_cast<uint64_t>(failing)) << "nothing after the failure";
        EXPECT_EQ(panel.objects.font, nullptr);

        // A rebuild from the menu must not call through the missing drawer.
        BuildPanel();
        TestMode.on = 1;
        graphics_double::ClearCalls();
        EXPECT_EQ(RenderProc(nullptr), 0);
        EXPECT_EQ(graphics_double::DrawingLog(), "");
        EXPECT_TRUE(graphics_double::misuses.empty()) << graphics_double::misuses[0];
    }
}

TEST_F(PanelTest, ObjectsAreReleasedOnceAndTheDeviceIsNot) {
    void* const secondDevice = reinterpret_cast<void*>(0xD3D90100u);
    ASSERT_EQ(InitProc(kDevice), 0);
    ASSERT_EQ(BuildPanel(), 0);  // the first font goes
    EXPECT_TRUE(graphics_double::objects[3].released);
    EXPECT_EQ(graphics_double::LiveObjects(), 4);

    // A further device: the objects made on the first one go with it.
    ASSERT_EQ(InitProc(secondDevice), 0);
    EXPECT_EQ(graphics_double::LiveObjects(), 4);
    for (size_t i = 0; i < graphics_double::objects.size(); ++i) {
        const auto& object = graphics_double::objects[i];
        EXPECT_EQ(object.released, object.device == kDevice) << "object " << i + 1;
    }

    ReleasePanel();
    EXPECT_EQ(graphics_double::LiveObjects(), 0);
    EXPECT_EQ(panel.PanelDevice, nullptr);
    EXPECT_EQ(panel.objects.font, nullptr);
    EXPECT_EQ(LineFor(LineRole::Back), nullptr);
    graphics_double::ClearCalls();
    ReleasePanel();
    EXPECT_TRUE(graphics_double::calls.empty());
}

TEST(RoundHalfUp, RoundsHalvesUpAndStaysInRange) {
    const float inf = std::numeric_limits<float>::infinity();
    // Halves go towards positive infinity, so 2.5 gives 3 and -2.5 gives -2. 0.49999997f is the
    // largest float below a half; adding 0.5f to it in float arithmetic rounds to 1, so a plain
    // floor(x + 0.5f) would fail that row. Finite values beyond int32_t stop at its limits, while
    // infinities and NaN give 0.
    struct Case {
        float x;
        int32_t rounded;
    } cases[] = {
        {0.0f, 0},          {0.49999997f, 0},      {0.5f, 1},          {1.5f, 2},
        {2.5f, 3},          {16.8f, 17},           {-0.4f, 0},         {-0.5f, 0},
        {-2.5f, -2},        {-2.6f, -3},           {8388607.5f, 8388608},
        {2147483520.0f, 2147483520},               {3e9f, INT32_MAX},  {-2147483648.0f, INT32_MIN},
        {-3e9f, INT32_MIN}, {inf, 0},              {-inf, 0},          {std::nanf(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.rounded) << c.x;
}

}  // namespace
