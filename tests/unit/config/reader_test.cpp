// The reading pass over whole files: what is applied, what is reported and
// in which order, and what the store keeps for a later save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/config_file.h"
#include "config/line_reader.h"
#include "config/line_store.h"
#include "config/param_table.h"
#include "config/settings.h"
#include "config_fixture.h"
#include "platform/result.h"

namespace {

class Reader : public ConfigTest {};

// Loads the text as the configuration file, then writes the line store
// back (without the lines a menu save adds for the menu's own settings).
std::string LoadAndSave(const std::string& text) {
    WriteFileBytes(kCfg, text);
    EXPECT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(OpenConfigFile(ConfigAccess::Write, kCfg.c_str(), lineStore.rows), ConfigResult::Ok);
    return ReadFileBytes(kCfg);
}

TEST_F(Reader, MessagesComeInLineOrderAndReadingGoesOn) {
    WriteFileBytes(kCfg,
              "[Misc]\n"
              "    pluginEnable        = false\n"     // its case differs: matches no row
              "    FontHeight          = 12.0\n"      // rejected: two boxes
              "no delimiter here\n"                   // three boxes
              "    Unknown             = 1\n"
              "    VisibleInRaces      = no\n");      // still read after all that
    ASSERT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(system_double::shownBoxes,
              Errors({"Parameter \"pluginEnable\" is not found.",
                      "Invalid INTEGER value found.\nParameter : FontHeight          \nValue : \"12.0\"",
                      "Value of \"FontHeight\" can not be applied.\nDefault value ( 17 ) will be used.",
                      "Parameter Name is not found.", "Delimiter of \"\" is not found.", "Parameter \"\" is not found.",
                      "Parameter \"Unknown\" is not found."}));
    EXPECT_EQ(settings.PluginEnable, 1);
    EXPECT_EQ(settings.FontHeight, 17);
    EXPECT_EQ(settings.VisibleInRaces, 0);
}

// The file's own header says that blanks and tabs are ignored but in values:
// a name is found whatever stands around it, and its line comes back as the
// player wrote it, the value refreshed in its place. Case and the blanks
// inside a name still count.
TEST_F(Reader, ANameIsFoundWhateverTheBlanksAndTabsAroundIt) {
    struct Case {
        const char* line;
        bool found;
    } cases[] = {
        {"MaxSpeed=250", true},
        {"    MaxSpeed = 250", true},
        {"\t MaxSpeed\t =\t250\t; tabs", true},
        {"MaxSpeed                          = 250   ; more than the template's padding", true},
        {"maxspeed = 250", false},
        {"Max Speed = 250", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        const std::string file = std::string("[Gauge]\n") + c.line + "\n";
        const std::string saved = LoadAndSave(file);
        EXPECT_EQ(settings.MaxSpeed, c.found ? 250.0f : 200.0f);
        EXPECT_EQ(system_double::shownBoxes.empty(), c.found);
        std::string expected = file;
        if (c.found) expected.replace(expected.find("250"), 3, "250.0");
        EXPECT_EQ(saved, expected);
        TearDown();
    }
}

TEST_F(Reader, TextFromTheFileIsNeverAFormat) {
    WriteFileBytes(kCfg, "[Misc]\n%s%n%x = %s\n    FontHeight          = %n\n");
    ASSERT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(system_double::shownBoxes,
              Errors({"Parameter \"%s%n%x\" is not found.",
                      "Invalid INTEGER value found.\nParameter : FontHeight          \nValue : \"%n\"",
                      "Value of \"FontHeight\" can not be applied.\nDefault value ( 17 ) will be used."}));
}

TEST_F(Reader, AFileWithoutHeadersAppliesNothing) {
    WriteFileBytes(kCfg, "    PluginEnable        = false\n    FontHeight          = 20\n");
    ASSERT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(system_double::shownBoxes,
              Errors({"Parameter \"PluginEnable\" is not found.", "Parameter \"FontHeight\" is not found."}));
    EXPECT_EQ(settings.PluginEnable, 1);
    EXPECT_EQ(settings.FontHeight, 17);

    // Not on a later load either, after a pass that ended in a section.
    system_double::Reset();
    WriteFileBytes(kCfg, "[Misc]\n");
    ASSERT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    WriteFileBytes(kCfg, "    FontHeight          = 20\n");
    ASSERT_EQ(LoadConfigFile(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    EXPECT_EQ(settings.FontHeight, 17);
}

TEST_F(Reader, ALastLineWithoutLineFeedIsRead) {
    EXPECT_EQ(LoadAndSave("[Misc]\n    FontHeight          = 19"), "[Misc]\n    FontHeight          = 19\n");
    EXPECT_EQ(settings.FontHeight, 19);
    EXPECT_TRUE(system_double::shownBoxes.empty());
}

TEST_F(Reader, EmptyValuesAreZeroForNumbersAndRejectedOtherwise) {
    std::string text =
        "[Misc]\n"
        "    PluginEnable        =\n"
        "    FontName            = \n"
        "    FontHeight          =\n"
        "[Gauge]\n"
        "    MaxSpeed            =\n"
        "[Color]\n"
        "    Font                =   ; blanks only\n";
    EXPECT_EQ(LoadAndSave(text), text);  // written back with nothing after the '='
    EXPECT_EQ(settings.PluginEnable, 1);
    EXPECT_STREQ(settings.FontName, "Arial");
    EXPECT_EQ(settings.FontHeight, 0);
    EXPECT_EQ(settings.MaxSpeed, 0.0f);
    EXPECT_EQ(settings.Font, 0u);
    EXPECT_EQ(system_double::shownBoxes,
              Errors({"Value of \"PluginEnable\" is not found.",
                      "Invalid BOOLEAN value found.\nParameter : PluginEnable        \nValue : ",
                      "Value of \"PluginEnable\" can not be applied.\nDefault value ( true ) will be used.",
                      "Value of \"FontName\" is not found.",
                      "Invalid STRING value found.\nParameter : FontName            \nValue : \"\"",
                      "Value of \"FontName\" can not be applied.\nDefault value ( Arial ) will be used.",
                      "Value of \"FontHeight\" is not found.", "Value of \"MaxSpeed\" is not found.",
                      "Value of \"Font\" is not found."}));
}

TEST_F(Reader, ADuplicateKeyIsAppliedTwiceAndBothLinesFollowTheSetting) {
    std::string saved = LoadAndSave(
        "[Misc]\n"
        "    FontHeight          = 18\n"
        "    FontHeight          = 21\n"
        "    FontHeight          = x\n");
    EXPECT_EQ(settings.FontHeight, 21);
    EXPECT_EQ(saved,
              "[Misc]\n"
              "    FontHeight          = 21\n"
              "    FontHeight          = 21\n"
              "    FontHeight          = 21\n");
}

TEST_F(Reader, OverlongLinesComeBackWholeAndTheLinesAroundThemStillCount) {
    std::string longComment = "; " + std::string(3000, 'c');
    std::string longValue = "    FontName            = " + std::string(130, 'f');
    std::string longTail = "    FontHeight          = 15" + std::string(600, ' ') + "; far away";
    std::string text = "[Misc]\n" + longComment + "\n" + longValue + "\n" + longTail + "\n" + std::string(2047, ' ') +
                       "\n    VisibleInReplays    = false\n" + std::string(1023, 'x') + "\n[Gauge]\n" +
                       std::string(5000, 'z');
    // A value too long for its setting is not applied, and the line is saved
    // with the value the setting kept.
    std::string saved = text + "\n";
    saved.replace(saved.find(std::string(130, 'f')), 130, "Arial");
    EXPECT_EQ(LoadAndSave(text), saved);
    EXPECT_STREQ(settings.FontName, "Arial");
    EXPECT_EQ(settings.FontHeight, 15);        // a comment too long for its field does not stop the value
    EXPECT_EQ(settings.VisibleInReplays, 0);
    EXPECT_EQ(lineStore.capacity, 10);  // nine lines, no line split
    EXPECT_EQ(system_double::shownBoxes[0],
              (ShownBox{"Value of \"FontName\" can not be applied.\nDefault value ( Arial ) will be used.", "Error"}));
}

TEST_F(Reader, UnmatchedLinesAreWrittenBackAsRead) {
    std::string text =
        "\t; tabbed comment\n"
        "\n"
        "   \t \n"
        "[Misc]  ; header comment\n"
        "  unknown=  value with = inside ;c\n"
        "= 5\n"
        "[A]\n"
        "see [Gauge]\n"
        "[Gauge]\n"
        "    useMilePerHour = yes\n"
        "    UseMilePerHour      = yes\n"
        "bare \"quoted\" text\t\n";
    std::string saved = LoadAndSave(text);
    EXPECT_EQ(saved, std::string(text).replace(text.find("= yes\nbare"), 5, "= true"));
    EXPECT_EQ(settings.UseMilePerHour, 1);
}

TEST_F(Reader, ALineWithANulByteIsKeptWholeAndTheValueBeforeItApplies) {
    using namespace std::string_literals;
    // A NUL byte ends the text the reader sees, not the line: the bytes after
    // it are saved as they were, and only the value before it is refreshed.
    std::string text = "[Misc]\n"
                       "\0junk\n"s
                       "    FontHeight          = 16\0 7 ; comment\n"s
                       "    PluginEnable        = yes\0\0\n"s +
                       std::string(4096, '\0');
    std::string saved = LoadAndSave(text);
    EXPECT_EQ(saved, "[Misc]\n"
                     "\0junk\n"s
                     "    FontHeight          = 16\0 7 ; comment\n"s
                     "    PluginEnable        = true\0\0\n"s +
                         std::string(4096, '\0') + "\n");
    EXPECT_EQ(settings.FontHeight, 16);
    EXPECT_EQ(settings.PluginEnable, 1);
}

TEST_F(Reader, ReadConfigLinesNeedsAStoreOfItsOwn) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("[Misc]\n    FontHeight          = 16\n", file);
    EXPECT_EQ(ReadConfigLines(file, ParamTable), ConfigResult::NoStore);   // no store
    ReplaceLineStore({ParamTable, 0});
    EXPECT_EQ(ReadConfigLines(file, ParamTable), ConfigResult::NoStore);   // the table serving as the store
    ReplaceLineStore(MakeLineStore(1));
    EXPECT_EQ(ReadConfigLines(file, ParamTable), ConfigResult::NoStore);   // more lines than the store holds
    EXPECT_EQ(ReadConfigLines(nullptr, ParamTable), ConfigResult::NoArgument);
    ReplaceLineStore(MakeLineStore(2));
    EXPECT_EQ(ReadConfigLines(file, ParamTable), ConfigResult::Ok);
    EXPECT_EQ(settings.FontHeight, 16);
    std::fclose(file);
}

TEST_F(Reader, AReadErrorIsReportedAndEndsThePass) {
    // Reading a directory as a file fails in fgets.
    FILE* file = std::fopen("Plugins", "r");
    ASSERT_NE(file, nullptr);
    ReplaceLineStore(MakeLineStore(3));
    EXPECT_EQ(ReadConfigLines(file, ParamTable), ConfigResult::ReadFailed);
    EXPECT_EQ(system_double::shownBoxes, Errors({"Error occured at fgets function."}));
    EXPECT_FALSE(std::ferror(file));
    std::fclose(file);
}

TEST_F(Reader, PrepareLineStoreCountsLinesOrMakesTheTableTheStore) {
    EXPECT_EQ(PrepareLineStore(kCfg.c_str(), ParamTable), ConfigResult::FileMissing);
    EXPECT_EQ(lineStore.rows, ParamTable);
    EXPECT_EQ(lineStore.capacity, 0);

    WriteFileBytes(kCfg, "a\n\nb\n" + std::string(3000, 'c') + "\nlast");
    ASSERT_EQ(PrepareLineStore(kCfg.c_str(), ParamTable), ConfigResult::Ok);
    ASSERT_EQ(lineStore.capacity, 6);
    EXPECT_EQ(lineStore.rows[5].kind, ParamKind::END);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lineStore.rows[i].kind, ParamKind::COMMENT);

    EXPECT_EQ(PrepareLineStore(nullptr, ParamTable), ConfigResult::NoArgument);
    EXPECT_EQ(PrepareLineStore("", ParamTable), ConfigResult::NoArgument);
    EXPECT_EQ(PrepareLineStore(kCfg.c_str(), nullptr), ConfigResult::NoArgument);
    EXPECT_EQ(PrepareLineStore("Plugins", ParamTable), ConfigResult::ReadFailed);  // exists, but cannot be read
    EXPECT_EQ(lineStore.rows, nullptr);
}

}  // namespace
