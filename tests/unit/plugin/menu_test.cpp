// The plugin's menu page: what each face asks of the host, and how key
// presses move the cursor, change the choices and the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "plugin/catalogues.h"
#include "plugin/menu.h"
#include "support/system_double.h"
#include "unit/plugin/plugin_fixture.h"

namespace {

using Calls = std::vector<std::string>;

using MenuPages = PluginTest;

// Rows stand 21 apart from y 70, so item n has its label at 70 + 21n: "on Replay", item 3, is at
// 133. The label is drawn at x 73 and its value at x 270, and an item without a value still draws
// an empty text.
TEST_F(MenuPages, FreshPluginShowsTheSettingsPageWithTheCursorOnTest) {
    settings.PluginEnable = 1;
    settings.VisibleInRaces = 0;
    settings.VisibleInReplays = 2;  // anything but 1 reads "Disable"
    // The scale shows three decimals and the layout none: 1.40625 reads "1.406" and 815.625 reads
    // "816".
    settings.MorvelScale = 1.40625f;
    settings.MorvelLayoutX = -20.0f;
    settings.MorvelLayoutY = 815.625f;
    const Calls expected = {
        "SetPageArea(0, 0, 0, 0)",
        "SetMenuColour(1)",
        "FillBox(250, 49, 3, 250)",
        "FillBox(430, 49, 3, 250)",
        "SetMenuColour(2)",
        "DrawHostItem(1233, 440, 49)",
        "SetMenuColour(4)",
        "SetTextStyle(1)",
        "DrawTextAt(73, 49, \"Morvel Plugin Settings\")",
        "DrawSelectionBar(0, 68, 250, 21)",
        "SetMenuColour(3)",
        "DrawTextAt(73, 70, \"Test\")",
        "DrawTextAt(270, 70, \"\")",
        "DrawTextAt(73, 91, \"Plugin Enable\")",
        "DrawTextAt(270, 91, \"Enable\")",
        "DrawTextAt(73, 112, \"on Race\")",
        "DrawTextAt(270, 112, \"Disable\")",
        "DrawTextAt(73, 133, \"on Replay\")",
        "DrawTextAt(270, 133, \"Disable\")",
        "DrawTextAt(73, 154, \"Scale\")",
        "DrawTextAt(270, 154, \"1.406\")",
        "DrawTextAt(73, 175, \"Layout X\")",
        "DrawTextAt(270, 175, \"-20\")",
        "DrawTextAt(73, 196, \"Layout Y\")",
        "DrawTextAt(270, 196, \"816\")",
        "DrawTextAt(73, 217, \"  Increase/Decrease\")",
        "DrawTextAt(270, 217, \"10\")",
        "DrawTextAt(73, 238, \"Save Settings\")",
        "DrawTextAt(270, 238, \"\")",
        "DrawTextAt(73, 259, \"Load Settings\")",
        "DrawTextAt(270, 259, \"\")",
    };
    // The whole list is compared in order, so a missing, extra or moved host call fails, including
    // a colour set after the text it was meant for.
    EXPECT_EQ(DrawMenu(), expected);
    // This count must agree with the ten labels above; the cursor tests wrap from item 0 to item 9
    // on this page.
    EXPECT_EQ(menuState.itemCount, 10u);
}

// The names follow from the initial choices, so a changed default for the map, car, weather or
// tyre shows up here. Choices are part of the label itself, with no second column as on the
// settings page.
TEST_F(MenuPages, StartStagePageOffersTheInitialChoices) {
    Left();  // from "Test" to the other face
    ASSERT_EQ(plugin.page, StartStagePage);
    const Calls expected = {
        "SetPageArea(325, 0, 264, 500)",
        "SetMenuColour(4)",
        "SetTextStyle(1)",
        "DrawTextAt(73, 49, \"Morvel Plugin Menu\")",
        "DrawSelectionBar(0, 68, 280, 21)",
        "SetMenuColour(3)",
        "DrawTextAt(73, 70, \"Start Stage\")",
        "DrawTextAt(73, 91, \"Map: Rally School Stage\")",
        "DrawTextAt(73, 112, \"Car: Subaru Impreza 2000\")",
        "DrawTextAt(73, 133, \"Weather: Good Weather\")",
        "DrawTextAt(73, 154, \"Tyre: Gravel Dry\")",
    };
    EXPECT_EQ(DrawMenu(), expected);
    EXPECT_EQ(menuState.itemCount, 5u);
}

// A map or car without a name falls back to its number, but weather and tyre fall back to the
// texts "Good Weather" and "Gravel Dry". BeginStage uses the same fallback for the codes it
// passes, so menu and stage agree.
TEST_F(MenuPages, ChoicesWithoutNamesShowTheirNumbersOrTheDefaultTexts) {
    plugin.page = StartStagePage;
    plugin.cursor = 3;
    plugin.mapId = 16;
    plugin.carSlot = -1;
    plugin.weather = 7;
    plugin.tyre = -1;
    Calls calls = DrawMenu();
    // The bar is the fifth call, after the page area, colour, style and title. Its top is 68 + 21
    // * cursor, so cursor 3 gives 131.
    EXPECT_EQ(calls[4], "DrawSelectionBar(0, 131, 280, 21)");
    // The last four calls are the choices; "Start Stage" comes just before them and does not
    // depend on the fields changed here.
    EXPECT_EQ(Calls(calls.end() - 4, calls.end()), (Calls{
                                                       "DrawTextAt(73, 91, \"Map: 16\")",
                                                       "DrawTextAt(73, 112, \"Car: -1\")",
                                                       "DrawTextAt(73, 133, \"Weather: Good Weather\")",
                                                       "DrawTextAt(73, 154, \"Tyre: Gravel Dry\")",
                                                   }));
    plugin.weather = 2;
    plugin.tyre = 6;
    DrawMenu();
    EXPECT_EQ(host.TextsAt(73, 133), Calls{"Weather: Bad Weather"});
    EXPECT_EQ(host.TextsAt(73, 154), Calls{"Tyre: Snow"});
}

// A page value that is neither face must leave the host untouched: not even the page area or a
// colour is set.
TEST_F(MenuPages, OtherPageValuesDrawNothing) {
    plugin.page = 2;
    EXPECT_TRUE(DrawMenu().empty());
}

// The scan runs well past both ends of the ids, 10 to 71, so a stray name outside them changes the
// count. Gaps such as 16 and 70 must give null, because the menu and the stage start both tell an
// unnamed choice by it.
TEST(Catalogues, NameEveryListedStageAndCarAndNothingElse) {
    int named = 0;
    for (int32_t id = -10; id < 200; ++id)
        if (StageName(id)) ++named;
    EXPECT_EQ(named, 37);
    EXPECT_STREQ(StageName(10), "Kaihuavaara");
    EXPECT_STREQ(StageName(46), "Cote D'Arbroz II");
    EXPECT_STREQ(StageName(71), "Rally School Stage");
    EXPECT_EQ(StageName(16), nullptr);
    EXPECT_EQ(StageName(70), nullptr);
    EXPECT_STREQ(CarName(0), "Citroen Xsara");
    EXPECT_STREQ(CarName(3), "Mitsubishi Lancer Evo VII");
    EXPECT_EQ(CarName(8), nullptr);
    EXPECT_EQ(CarName(-1), nullptr);
}

using StartStageInput = PluginTest;

// The ids have gaps, so a step goes to the next named id rather than adding one: 15 goes right to
// 20, and 66 to 71. At the ends it wraps, 71 right to 10 and 10 left to 71.
TEST_F(StartStageInput, MapChoiceWrapsThroughTheNamedIds) {
    struct Case {
        int32_t from;
        bool right;
        int32_t to;
    };
    const Case cases[] = {{66, true, 71}, {71, true, 10}, {10, false, 71}, {15, true, 20}, {20, false, 15}};
    for (const Case& c : cases) {
        Open(StartStagePage, 1);
        plugin.mapId = c.from;
        c.right ? Right() : Left();
        EXPECT_EQ(plugin.mapId, c.to) << "from " << c.from << (c.right ? " right" : " left");
        EXPECT_EQ(plugin.cursor, 1);
    }

    // A full round to the right visits each named id once, in order.
    plugin.mapId = 71;
    std::vector<int32_t> visited;
    // The round has as many presses as the catalogue has names. Starting on 71, the first press
    // wraps to 10 and the last returns to 71; strictly rising ids in between mean that none is
    // repeated. A stage added to the catalogue changes this count too.
    for (int i = 0; i < 37; ++i) {
        Right();
        visited.push_back(plugin.mapId);
    }
    EXPECT_EQ(visited.front(), 10);
    EXPECT_EQ(visited.back(), 71);
    for (size_t i = 1; i < visited.size(); ++i) EXPECT_LT(visited[i - 1], visited[i]);
}

// Unlike the map ids these codes have no gaps: car slots run 0 to 7, weather 0 to 2 and tyres 0 to
// 6. Each choice is stepped across both ends and once in the middle.
TEST_F(StartStageInput, CarWeatherAndTyreChoicesWrap) {
    struct Case {
        int32_t item;
        int32_t from;
        bool right;
        int32_t to;
    };
    const Case cases[] = {
        {2, 7, true, 0}, {2, 0, false, 7}, {2, 3, true, 4},  // car slot
        {3, 0, false, 2}, {3, 2, true, 0}, {3, 1, true, 2},  // weather
        {4, 0, false, 6}, {4, 6, true, 0}, {4, 3, false, 2},  // tyre
    };
    for (const Case& c : cases) {
        Open(StartStagePage, c.item);
        // The reference lets one loop set and check whichever field the item stands for; item
        // numbers are the rows of the start stage page, with 0 for "Start Stage".
        int32_t& field = c.item == 2 ? plugin.carSlot : c.item == 3 ? plugin.weather : plugin.tyre;
        field = c.from;
        c.right ? Right() : Left();
        EXPECT_EQ(field, c.to) << "item " << c.item << " from " << c.from;
    }
}

// Select on a choice only moves the cursor to "Start Stage", so starting from a choice takes two
// presses and one press cannot start a stage by accident.
TEST_F(StartStageInput, SelectOnAChoiceGoesToStartStageAndASecondSelectStartsIt) {
    for (int32_t item = 1; item <= 4; ++item) {
        Open(StartStagePage, item);
        Select();
        EXPECT_EQ(plugin.cursor, 0) << "item " << item;
        EXPECT_TRUE(host.calls.empty());
    }
    // No Open here: the loop left the cursor on "Start Stage", and this Select is the second
    // press. Four different values show that the arguments go out in the order map, car, weather,
    // tyre.
    plugin.mapId = 23;
    plugin.carSlot = 2;
    plugin.weather = 1;
    plugin.tyre = 5;
    Select();
    EXPECT_EQ(host.calls, Calls{"BeginStage(23, 2, 1, 5, 0)"});
    // The menu state stays; the host reports the start itself.
    EXPECT_EQ(plugin.page, StartStagePage);
    EXPECT_EQ(plugin.cursor, 0);
}

// Weather and tyre codes out of range are replaced, weather 3 by 0 and tyre 7 by 3, while valid
// ones pass unchanged, a tyre of 0 included. A map or car without a name has no such default, and
// nothing is started.
TEST_F(StartStageInput, BeginStagePassesOutOfRangeCodesAsDefaultsAndSkipsUnnamedChoices) {
    struct Case {
        int32_t mapId;
        int32_t carSlot;
        int32_t weather;
        int32_t tyre;
        const char* call;  // null: no stage is started
    };
    const Case cases[] = {
        {71, 7, 3, 7, "BeginStage(71, 7, 0, 3, 0)"},
        {71, 7, -1, -1, "BeginStage(71, 7, 0, 3, 0)"},
        {10, 0, 2, 0, "BeginStage(10, 0, 2, 0, 0)"},
        {16, 7, 0, 3, nullptr},
        {71, 8, 0, 3, nullptr},
    };
    for (const Case& c : cases) {
        Open(StartStagePage, 0);
        plugin.mapId = c.mapId;
        plugin.carSlot = c.carSlot;
        plugin.weather = c.weather;
        plugin.tyre = c.tyre;
        Select();
        // The complete call list is compared, so a case fails on a second start as well as on a
        // wrong one, and the null cases need it empty.
        EXPECT_EQ(host.calls, c.call ? Calls{c.call} : Calls{}) << c.mapId << "/" << c.carSlot;
    }
}

using MenuCursor = PluginTest;

// The last item differs by page, 9 of ten on the settings and 4 of five on the start stage page,
// so the wrap must use the count of the page that is open.
TEST_F(MenuCursor, WrapsAtBothEndsOfEachPage) {
    Open(SettingsPage, 0);
    Up();
    EXPECT_EQ(plugin.cursor, 9);  // "Load Settings"
    Down();
    EXPECT_EQ(plugin.cursor, 0);  // "Test"
    Down();
    EXPECT_EQ(plugin.cursor, 1);

    Open(StartStagePage, 0);
    Up();
    EXPECT_EQ(plugin.cursor, 4);
    Down();
    EXPECT_EQ(plugin.cursor, 0);
}

TEST_F(MenuCursor, LeftOrRightOnTheFirstItemSwitchesThePage) {
    Open(SettingsPage, 0);
    Left();
    EXPECT_EQ(plugin.page, StartStagePage);
    Left();
    EXPECT_EQ(plugin.page, SettingsPage);
    Right();
    EXPECT_EQ(plugin.page, StartStagePage);
    EXPECT_EQ(plugin.cursor, 0);
    EXPECT_TRUE(host.calls.empty());  // no stage started, nothing drawn

    // Away from the first item, the sideways keys change the item's own value and must leave the
    // page alone.
    Open(SettingsPage, 5);
    Left();
    EXPECT_EQ(plugin.page, SettingsPage);
}

using SettingsInput = PluginTest;

TEST_F(SettingsInput, SwitchesToggleOnLeftRightAndSelect) {
    int32_t* switches[] = {&settings.PluginEnable, &settings.VisibleInRaces, &settings.VisibleInReplays};
    for (int32_t item = 1; item <= 3; ++item) {
        // Items 1 to 3 map to entries 0 to 2, in the order of the page's rows. The reference
        // writes straight into the settings the menu reads.
        int32_t& flag = *switches[item - 1];
        Open(SettingsPage, item);
        flag = 1;
        Left();
        EXPECT_EQ(flag, 0);
        Right();
        EXPECT_EQ(flag, 1);
        Select();
        EXPECT_EQ(flag, 0);
        flag = 2;  // a value other than 0 counts as on
        Select();
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(plugin.cursor, item);
    }
}

// The step cycles 10, 100, 1 to the right and back to the left. A layout press moves by the whole
// step, a scale press by a thousandth of it: with 100, Layout X goes from 0 to 100, Layout Y from
// 580 to 480 and the scale from 1.0 to 1.1.
TEST_F(SettingsInput, StepSizeCyclesAndDrivesLayoutAndScale) {
    Open(SettingsPage, 7);
    EXPECT_EQ(SettingsValue(7), "10");
    Right();
    EXPECT_EQ(SettingsValue(7), "100");
    Right();
    EXPECT_EQ(SettingsValue(7), "1");
    Left();
    EXPECT_EQ(SettingsValue(7), "100");
    Select();  // nothing
    EXPECT_EQ(SettingsValue(7), "100");

    plugin.cursor = 5;
    Right();
    EXPECT_EQ(settings.MorvelLayoutX, 100.0f);
    plugin.cursor = 6;
    Left();
    EXPECT_EQ(settings.MorvelLayoutY, 480.0f);
    plugin.cursor = 4;
    Right();
    EXPECT_FLOAT_EQ(settings.MorvelScale, 1.1f);

    // Index 0 is the step of 1, so two presses to the left take Layout X from 100 to 98.
    menuState.stepIndex = 0;
    plugin.cursor = 5;
    Left();
    Left();
    EXPECT_EQ(settings.MorvelLayoutX, 98.0f);  // no limits
}

// The limit is compared with the scale before the press, not with the result. So 4.0 may still go
// to 4.01, from where a further press does nothing, and likewise 0.1 goes down to 0.09 and stops.
TEST_F(SettingsInput, ScaleLimitsAreTestedBeforeTheStep) {
    struct Case {
        float from;
        bool right;
        float to;
    };
    // With the initial step of 10, a step is 0.01.
    const Case cases[] = {
        {4.0f, true, 4.0f + 0.01f},   // at the limit: one more step
        {4.01f, true, 4.01f},         // past it: none
        {0.1f, false, 0.1f - 0.01f},  // at the lower limit: one more step
        {0.09f, false, 0.09f},
        {1.0f, false, 1.0f - 0.01f},
    };
    for (const Case& c : cases) {
        Open(SettingsPage, 4);
        settings.MorvelScale = c.from;
        c.right ? Right() : Left();
        EXPECT_FLOAT_EQ(settings.MorvelScale, c.to) << c.from << (c.right ? " right" : " left");
    }
    // This reads what the last case left behind, 1.0 less 0.01, so that case has to stay last in
    // the table.
    EXPECT_EQ(SettingsValue(4), "0.990");
}

TEST_F(SettingsInput, NoStepTakesTheScaleToZeroOrBelow) {
    // With a step of 100, one step is 0.1: from 0.1 it would reach exactly
    // 0 and the panel would vanish.
    Open(SettingsPage, 7);
    Right();
    EXPECT_EQ(SettingsValue(7), "100");
    // The step of 100 has to outlast this Open; with the initial step the scale would move by only
    // 0.01 and never come near zero.
    Open(SettingsPage, 4);
    settings.MorvelScale = 0.1f;
    Left();
    // The refused press must leave the value untouched, hence the exact comparison. From 0.15 the
    // same step is allowed: it ends at 0.05, below the lower limit but above zero, and needs a
    // float tolerance for the subtraction.
    EXPECT_EQ(settings.MorvelScale, 0.1f);
    settings.MorvelScale = 0.15f;
    Left();
    EXPECT_FLOAT_EQ(settings.MorvelScale, 0.05f);
}

// Select changes no value on these items, it only returns the cursor to "Test"; the checks after
// the loop hold the scale and both layout values to their defaults.
TEST_F(SettingsInput, SelectOnScaleOrLayoutGoesBackToTheFirstItem) {
    for (int32_t item : {4, 5, 6}) {
        Open(SettingsPage, item);
        Select();
        EXPECT_EQ(plugin.cursor, 0) << item;
    }
    EXPECT_EQ(settings.MorvelScale, 1.0f);
    EXPECT_EQ(settings.MorvelLayoutX, 0.0f);
    EXPECT_EQ(settings.MorvelLayoutY, 580.0f);
}

using TestModeInput = PluginTest;

TEST_F(TestModeInput, SelectOnTestSwitchesItOnAndOff) {
    Open(SettingsPage, 0);
    Select();
    EXPECT_EQ(TestMode.on, 1);
    Select();
    EXPECT_EQ(TestMode.on, 0);
}

// With no input reported, test mode ends wherever the cursor is. Sideways keys end it only on
// "Test", where they also switch the page; on Layout X the same key changes the value and test
// mode goes on.
TEST_F(TestModeInput, EndsOnEmptyInputAndOnEscapeOrSidewaysOnTest) {
    struct Case {
        const char* what;
        int32_t cursor;
        // A pointer to the fixture's own key method lets each row name its press, so a new case
        // needs no code in the loop.
        void (PluginTest::*press)();
        int32_t testModeAfter;
        int32_t pageAfter;
    };
    const Case cases[] = {
        {"nothing reported", 3, &PluginTest::Nothing, 0, SettingsPage},
        {"left on Test", 0, &PluginTest::Left, 0, StartStagePage},
        {"right on Test", 0, &PluginTest::Right, 0, StartStagePage},
        {"down on Test", 0, &PluginTest::Down, 1, SettingsPage},
        {"left elsewhere", 5, &PluginTest::Left, 1, SettingsPage},
    };
    for (const Case& c : cases) {
        Open(SettingsPage, c.cursor);
        TestMode.on = 1;
        (this->*c.press)();
        EXPECT_EQ(TestMode.on, c.testModeAfter) << c.what;
        EXPECT_EQ(plugin.page, c.pageAfter) << c.what;
    }

    // Escape depends on the cursor: on "Test" it ends test mode, on item 2 it does not. The last
    // key is pressed with the cursor still there and test mode still on.
    Open(SettingsPage, 0);
    TestMode.on = 1;
    Key(EscapeKey);
    EXPECT_EQ(TestMode.on, 0) << "Escape on Test";
    Open(SettingsPage, 2);
    TestMode.on = 1;
    Key(EscapeKey);
    EXPECT_EQ(TestMode.on, 1) << "Escape elsewhere";
    Key('a');
    EXPECT_EQ(TestMode.on, 1) << "another key";
}

}  // namespace
