// Start-up, saving and loading: the created template, the derived scale and
// height, the hand-edited round trip, and saves and loads that fail.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "config/config_file.h"
#include "config/config_messages.h"
#include "config/config_results.h"
#include "config/line_store.h"
#include "config/param_table.h"
#include "config/settings.h"
#include "config_fixture.h"
#include "platform/log.h"
#include "platform/result.h"
#include "support/log_double.h"

namespace {

class ConfigFile : public ConfigTest {};

// Returns the first line that begins with start, without its line break, or an empty string. The
// search includes the break before the line, so the very first line of a text is not found unless
// the caller puts a break in front. For "a\nbc\nd" and "b" the break is at 1 and the next at 4, so
// two characters from position 2 are taken: "bc".
std::string LineOf(const std::string& text, const std::string& start) {
    size_t at = text.find("\n" + start);
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// The template's lines that a save adds for the menu's settings when a
// file lacks them, with their default values.
std::string TemplateLines(const std::vector<std::string>& starts) {
    std::string lines;
    for (const std::string& start : starts) lines += LineOf("\n" + Golden("default_768.cfg"), start) + "\n";
    return lines;
}

TEST_F(ConfigFile, StartUpWithoutAFileCreatesTheTemplateSilently) {
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), Golden("default_768.cfg"));
    EXPECT_TRUE(system_double::shownBoxes.empty());
    EXPECT_EQ(system_double::profilePaths, std::vector<std::string>{"C:\\Game\\Tarnwick.ini"});
    EXPECT_EQ(lineStore.rows, ParamTable);
    EXPECT_EQ(settings.MorvelScale, 1.0f);
    EXPECT_EQ(settings.MorvelLayoutY, 580.0f);
    EXPECT_FALSE(FileExists(kCfg + ".tmp"));
}

TEST_F(ConfigFile, TheCreatedFileReadsBackUnchanged) {
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    const std::string created = ReadFileBytes(kCfg);
    ASSERT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_TRUE(system_double::shownBoxes.empty());
    EXPECT_EQ(settings.PluginEnable, 1);
    EXPECT_EQ(settings.MaxBoostPressure, 150000.0f);
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), created);
}

TEST_F(ConfigFile, TheScreenHeightGivesTheDefaultScaleAndHeight) {
    struct {
        int32_t yRes;
        float scale;
        float layoutY;
        const char* scaleLine;
        const char* layoutLine;
    } cases[] = {
        {1080, 1.40625f, 815.625f, "    MorvelScale         = 1.40625          ; Morvel is scaled by \"MorvelScale\".",
         "    MorvelLayoutY       = 815.625        ; If"},
        {1024, 1.3333334f, 773.3333f, "    MorvelScale         = 1.333333          ;",
         "    MorvelLayoutY       = 773.3333        ;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yRes);
        SetUp();
        system_double::profileYRes = c.yRes;
        ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
        EXPECT_EQ(settings.MorvelScale, c.scale);
        EXPECT_EQ(settings.MorvelLayoutY, c.layoutY);
        std::string file = ReadFileBytes(kCfg);
        EXPECT_EQ(LineOf(file, "    MorvelScale").substr(0, std::strlen(c.scaleLine)), c.scaleLine);
        EXPECT_EQ(LineOf(file, "    MorvelLayoutY").substr(0, std::strlen(c.layoutLine)), c.layoutLine);
        TearDown();
    }
}

// A YRes no screen has counts as missing, with a line in the log, so a new
// file never holds a scale of 0, a negative one, or one too large to draw.
TEST_F(ConfigFile, AScreenHeightNoScreenHasCountsAsMissing) {
    struct {
        int32_t yRes;
        float scale;
    } cases[] = {{0, 1.0f},       {-1, 1.0f},   {-1080, 1.0f},  {479, 1.0f},
                 {100000, 1.0f}, {4321, 1.0f}, {480, 0.625f}, {4320, 5.625f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yRes);
        SetUp();
        log_double::Reset();
        StartLog("test.log");
        system_double::profileYRes = c.yRes;
        ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
        EXPECT_TRUE(system_double::shownBoxes.empty());
        EXPECT_EQ(settings.MorvelScale, c.scale);
        const std::string file = ReadFileBytes(kCfg);
        const bool missing = c.scale == 1.0f;
        if (missing) {
            EXPECT_EQ(file, Golden("default_768.cfg")) << "the template as for a 768-line screen";
            EXPECT_EQ(log_double::lines, std::vector<std::string>{"YRes " + std::to_string(c.yRes) +
                                                                   " in Tarnwick.ini is no screen height (480 to "
                                                                   "4320): the panel is laid out for 768 lines."});
        } else {
            EXPECT_TRUE(log_double::lines.empty());
        }
        log_double::Reset();
        TearDown();
    }
}

// More lines than a store holds: the load fails as for a damaged file, at
// start-up and from the menu, and the log names the count; the store of the
// last good load stays.
TEST_F(ConfigFile, AFileTooLargeToHoldFailsToLoadAndIsLogged) {
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    WriteFileBytes(kCfg, ";" + std::string(MostStoredLines * 2, '\n'));
    log_double::Reset();
    StartLog("test.log");
    EXPECT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::StoreRefused);
    EXPECT_EQ(lineStore.rows, ParamTable) << "the store it had";
    EXPECT_EQ(LoadOrCreateConfig(), ConfigResult::LoadFailed);
    const std::string logged = "The settings file has 200000 lines, more than the 100000 it can hold: it is not loaded.";
    EXPECT_EQ(log_double::lines, (std::vector<std::string>{logged, logged}));
    log_double::Reset();
}

TEST_F(ConfigFile, AFileThatSetsTheScaleKeepsTheDerivedHeight) {
    system_double::profileYRes = 1080;
    WriteFileBytes(kCfg, "[Dimension]\n    MorvelScale         = 2.0\n");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_EQ(settings.MorvelScale, 2.0f);
    EXPECT_EQ(settings.MorvelLayoutY, 815.625f);
    EXPECT_EQ(settings.MorvelLayoutX, 30.0f);
}

TEST_F(ConfigFile, ACurrentDirectoryTooLongForThePathFallsBackTo768) {
    system_double::profileYRes = 1080;
    system_double::currentDirectory = "C:\\" + std::string(383, 'd');  // 386 characters
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_TRUE(system_double::profilePaths.empty());
    EXPECT_EQ(settings.MorvelScale, 1.0f);

    SetUp();
    system_double::profileYRes = 1080;
    system_double::currentDirectory = "C:\\" + std::string(382, 'd');  // 385: the longest that fits
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_EQ(system_double::profilePaths,
              std::vector<std::string>{system_double::currentDirectory + "\\Tarnwick.ini"});
    EXPECT_EQ(settings.MorvelScale, 1.40625f);
}

TEST_F(ConfigFile, AHandEditedFileSurvivesLoadAndSave) {
    WriteFileBytes(kCfg, Golden("handedit.cfg"));
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_EQ(system_double::shownBoxes,
              Errors({"Parameter \"UnknownKey\" is not found.",
                      "Parameter Name is not found.", "Delimiter of \"\" is not found.", "Parameter \"\" is not found.",
                      "Invalid FLOAT value found.\nParameter : MaxSpeed            \nValue : \"fast\"",
                      "Value of \"MaxSpeed\" can not be applied.\nDefault value ( 200.0 ) will be used.",
                      "Value of \"Font\" is not found."}));
    EXPECT_EQ(settings.PluginEnable, 0);  // the later of its two lines
    EXPECT_EQ(settings.VisibleInRaces, 0);
    EXPECT_STREQ(settings.FontName, "Times New Roman");
    EXPECT_EQ(settings.MaxBoostPressure, 150000.0f);
    EXPECT_EQ(settings.MaxSpeed, 200.0f);
    EXPECT_EQ(settings.Color.Background, 0xFFCC1133u);
    EXPECT_EQ(settings.GaugeWidth, 16.0f);
    EXPECT_EQ(settings.WindowWidth, 500);

    settings.MorvelLayoutX = 42.5f;  // as the menu moves the panel
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), Golden("handedit_saved.cfg"));
    // The table's own texts are untouched but for the values.
    EXPECT_STREQ(Row("Misc", "PluginEnable").indent, "    ");
    EXPECT_STREQ(Row("Misc", "PluginEnable").name, "PluginEnable        ");
}

TEST_F(ConfigFile, ALoadUndoesMenuChangesOnlyForLinesInTheFile) {
    WriteFileBytes(kCfg, "[Dimension]\n    MorvelLayoutX       = 30.0\n");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    settings.MorvelLayoutX = 99.0f;
    settings.MorvelLayoutY = 77.0f;
    ASSERT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(settings.MorvelLayoutX, 30.0f);
    EXPECT_EQ(settings.MorvelLayoutY, 77.0f);
}

TEST_F(ConfigFile, ALoadOfADeletedFileFailsAndChangesNothing) {
    WriteFileBytes(kCfg, "[Misc]\n    FontHeight          = 20\n");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    std::filesystem::remove(kCfg);
    settings.FontHeight = 30;
    EXPECT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::FileMissing);
    EXPECT_EQ(settings.FontHeight, 30);
    EXPECT_TRUE(system_double::shownBoxes.empty());
    // The store of the last good load is still there to be saved.
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), "[Misc]\n    FontHeight          = 30\n");
}

TEST_F(ConfigFile, AnEmptyFileAppliesNothingAndStaysEmpty) {
    system_double::profileYRes = 1080;
    WriteFileBytes(kCfg, "");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_EQ(settings.FontHeight, 17);
    EXPECT_EQ(settings.MorvelLayoutY, 815.625f);
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), "");
}

// A save adds a line for a menu setting the file lacks only when the player
// changed it: the scale and height the start-up derived from the screen stay
// out of the file, so that they follow the next change of resolution.
TEST_F(ConfigFile, ASaveAddsOnlyTheMenuSettingsThePlayerChanged) {
    system_double::profileYRes = 1080;
    WriteFileBytes(kCfg, "");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    settings.VisibleInRaces = 0;
    settings.MorvelLayoutX += 10.0f;
    settings.MorvelLayoutX -= 10.0f;  // moved and back again: no change
    settings.MorvelScale += 0.01f;
    settings.MorvelScale -= 0.01f;
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    std::string expected = TemplateLines({"[Misc]", "    VisibleInRaces "});
    expected.replace(expected.find("= true "), 6, "= false");
    EXPECT_EQ(ReadFileBytes(kCfg), expected);

    // After a change of resolution the scale and height follow the new
    // screen, and the player's own change is still there; a second save adds
    // nothing more.
    SetUp();
    system_double::profileYRes = 768;
    WriteFileBytes(kCfg, expected);
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_EQ(settings.VisibleInRaces, 0);
    EXPECT_EQ(settings.MorvelScale, 1.0f);
    EXPECT_EQ(settings.MorvelLayoutY, 580.0f);
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), expected);

    // A scale the menu changed is kept, at its value, and only it.
    settings.MorvelScale = 1.25f;
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    std::string scale = TemplateLines({"[Dimension]", "    MorvelScale "});
    scale.replace(scale.find("= 1.0 "), 5, "= 1.25");
    EXPECT_EQ(ReadFileBytes(kCfg), expected + scale);
}

TEST_F(ConfigFile, AMenuSettingMissingFromItsSectionIsAddedAfterTheSectionsLastLine) {
    const std::string file = "; mine\n[Misc]\n    PluginEnable        = true\n\n; next\n[Dimension]\n"
                             "    MorvelLayoutX       = 30.0\n    MorvelScale         = 1.0\n";
    WriteFileBytes(kCfg, file);
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    settings.MorvelLayoutY = 300.0f;
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    std::string layoutY = TemplateLines({"    MorvelLayoutY "});
    layoutY.replace(layoutY.find("580.0"), 5, "300.0");
    EXPECT_EQ(ReadFileBytes(kCfg), "; mine\n[Misc]\n    PluginEnable        = true\n"
                                       "\n; next\n[Dimension]\n    MorvelLayoutX       = 30.0\n"
                                       "    MorvelScale         = 1.0\n" + layoutY);
}

TEST_F(ConfigFile, ADamagedFileShowsABoundedNumberOfBoxesAndKeepsEveryLine) {
    // Twenty thousand lines the reader cannot place, then one it can.
    std::string file = "[Misc]\n";
    for (int i = 0; i < 20000; ++i) file += "garbage " + std::to_string(i) + "\n";
    file += "    FontHeight          = 21\n";
    WriteFileBytes(kCfg, file);
    for (bool startUp : {true, false}) {
        SCOPED_TRACE(startUp ? "start-up" : "a later load");
        system_double::shownBoxes.clear();
        settings.FontHeight = 17;
        ASSERT_EQ(startUp ? LoadOrCreateConfig() : LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
        const auto& shown = system_double::shownBoxes;
        ASSERT_EQ(shown.size(), static_cast<size_t>(MostProblemsShown) + 1);
        EXPECT_EQ(shown.front(), (ShownBox{"Parameter Name is not found.", "Error"}));
        EXPECT_EQ(shown.back(), (ShownBox{FurtherProblemsNotShown, "Error"}));
        EXPECT_EQ(settings.FontHeight, 21);
    }
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg).substr(0, file.size()), file);
}

TEST_F(ConfigFile, ARejectedValueNamesTheValueTheSettingKeeps) {
    const char* scaleKept = "Value of \"MorvelScale\" can not be applied.\nDefault value ( 1.40625 ) will be used.";
    const char* speedKept = "Value of \"MaxSpeed\" can not be applied.\nDefault value ( 150.0 ) will be used.";
    system_double::profileYRes = 1080;
    WriteFileBytes(kCfg, "[Dimension]\n    MorvelScale         = big\n[Gauge]\n    MaxSpeed            = fast\n");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_EQ(settings.MorvelScale, 1.40625f);
    EXPECT_EQ(system_double::shownBoxes[1], (ShownBox{scaleKept, "Error"}));

    settings.MaxSpeed = 150.0f;  // changed since, as the menu could
    system_double::shownBoxes.clear();
    ASSERT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(system_double::shownBoxes[3], (ShownBox{speedKept, "Error"}));
}

TEST_F(ConfigFile, AReloadReadsIntoAFreshStoreNeverIntoTheTable) {
    // Created at start-up, so the table serves as the store; then the file
    // is rewritten longer and in another order.
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    std::string reordered = "[Color]\n    Font                = 0xFF00FF00\n";
    for (int i = 0; i < 150; ++i) reordered += "; padding line " + std::to_string(i) + "\n";
    reordered += "[Misc]\n    FontHeight          = 21\n";
    WriteFileBytes(kCfg, reordered);
    ASSERT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(settings.Font, 0xFF00FF00u);
    EXPECT_EQ(settings.FontHeight, 21);
    EXPECT_EQ(lineStore.capacity, 155);
    EXPECT_STREQ(ParamTable[0].comment, "; -------- NOTE ----------");
    EXPECT_STREQ(Row("Misc", "FontHeight").comment,
                 "           ; It is considered that preferable \"FontHeight\" is around [14, 21] (14 <= FontHeight <= "
                 "21). (*2)");
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), reordered);
}

TEST_F(ConfigFile, AFailedSaveLeavesTheFileAsItWas) {
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    const std::string before = ReadFileBytes(kCfg);

    settings.VisibleInReplays = 2;  // cannot be written
    EXPECT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::WriteFailed);
    EXPECT_EQ(ReadFileBytes(kCfg), before);
    EXPECT_FALSE(FileExists(kCfg + ".tmp"));

    settings.VisibleInReplays = 0;
    system_double::replaceSucceeds = false;  // written, but not put in place
    EXPECT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::ReplaceFailed);
    EXPECT_EQ(ReadFileBytes(kCfg), before);
    EXPECT_FALSE(FileExists(kCfg + ".tmp"));

    system_double::replaceSucceeds = true;
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_NE(ReadFileBytes(kCfg).find("    VisibleInReplays    = false"), std::string::npos);
}

TEST_F(ConfigFile, AReadErrorIsShownBeforeALoadFails) {
    // Reading a directory as a file fails in the counting pass, before the
    // reading pass would show the error.
    std::filesystem::create_directory(kCfg);
    EXPECT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::ReadFailed);
    EXPECT_EQ(system_double::shownBoxes, Errors({"Error occured at fgets function."}));

    // At start-up it is shown once, then the start-up fails.
    system_double::shownBoxes.clear();
    EXPECT_EQ(LoadOrCreateConfig(), ConfigResult::LoadFailed);
    EXPECT_EQ(system_double::shownBoxes, Errors({"Error occured at fgets function."}));
}

TEST_F(ConfigFile, StartUpFailures) {
    // No Plugins folder: the file cannot be created.
    std::filesystem::remove("Plugins");
    EXPECT_EQ(LoadOrCreateConfig(), ConfigResult::CreateFailed);
    EXPECT_FALSE(FileExists(kCfg + ".tmp"));

    // A file that exists but cannot be read is not replaced by the template.
    SetUp();
    std::filesystem::create_directory(kCfg);
    EXPECT_EQ(LoadOrCreateConfig(), ConfigResult::LoadFailed);
    EXPECT_TRUE(std::filesystem::is_directory(kCfg));
}

TEST_F(ConfigFile, OpenAndSaveRefuseMissingArguments) {
    EXPECT_EQ(OpenConfigFile(ConfigAccess::Read, nullptr, ParamTable), ConfigResult::NoArgument);
    EXPECT_EQ(OpenConfigFile(ConfigAccess::Write, "", ParamTable), ConfigResult::NoArgument);
    EXPECT_EQ(OpenConfigFile(ConfigAccess::Write, kCfg.c_str(), nullptr), ConfigResult::NoArgument);
    EXPECT_EQ(SaveConfigFile(nullptr, ParamTable), ConfigResult::NoArgument);
    EXPECT_EQ(SaveConfigFile(kCfg.c_str(), nullptr), ConfigResult::NoArgument);
    EXPECT_EQ(LoadConfigFile(kCfg.c_str(), nullptr), ConfigResult::NoArgument);
    EXPECT_FALSE(FileExists(kCfg));
}

}  // namespace

namespace {

// A change of the screen mode: what the file or the player set stays, what
// followed the screen at start-up follows the new one.
TEST_F(ConfigFile, AChangeOfScreenHeightMovesOnlyTheDerivedScaleAndHeight) {
    struct Case {
        const char* what;
        const char* file;  // null: no file at start-up
        bool menuMovesLayoutY;
        float scale;
        float layoutY;
    };
    const Case cases[] = {
        {"a file without either", "[Misc]\n    FontHeight          = 17\n", false, 1.40625f, 815.625f},
        {"a file that sets the scale", "[Dimension]\n    MorvelScale         = 2.0\n", false, 2.0f, 815.625f},
        {"a file that sets the height", "[Dimension]\n    MorvelLayoutY       = 300.0\n", false, 1.40625f, 300.0f},
        {"a height the player moved in the menu", "[Misc]\n    FontHeight          = 17\n", true, 1.40625f, 590.0f},
        {"a file created at start-up, which sets both", nullptr, false, 1.0f, 580.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.file) WriteFileBytes(kCfg, c.file);
        ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
        if (c.menuMovesLayoutY) settings.MorvelLayoutY += 10.0f;

        EXPECT_FALSE(FollowScreenHeight(768)) << "the height it started with";
        FollowScreenHeight(1080);
        EXPECT_EQ(settings.MorvelScale, c.scale);
        EXPECT_EQ(settings.MorvelLayoutY, c.layoutY);
    }
}

// And back again: the derived values follow each change, from the height
// they were derived for last.
TEST_F(ConfigFile, TheDerivedValuesFollowEveryChangeOfHeight) {
    WriteFileBytes(kCfg, "");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_TRUE(FollowScreenHeight(1080));
    EXPECT_TRUE(FollowScreenHeight(1024));
    EXPECT_EQ(settings.MorvelScale, 1.3333334f);
    EXPECT_EQ(settings.MorvelLayoutY, 773.3333f);
    EXPECT_FALSE(FollowScreenHeight(1024));
    EXPECT_FALSE(FollowScreenHeight(0));
    EXPECT_FALSE(FollowScreenHeight(200)) << "a window dragged to a sliver is no screen";
    EXPECT_EQ(settings.MorvelScale, 1.3333334f);
}

// What followed the screen is still what a start-up on that screen gives: a
// save after the change leaves it out of the file, free to follow the next.
TEST_F(ConfigFile, ASaveAfterAChangeOfHeightPinsNothing) {
    WriteFileBytes(kCfg, "");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    ASSERT_TRUE(FollowScreenHeight(1080));
    ASSERT_EQ(SaveConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), "");
}

}  // namespace
