// The configuration file as the DLL's own code writes and reads it on
// Windows: text mode with CR LF line ends, real message boxes, and saves that
// replace the file only when complete.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/line_reader.h"
#include "config/line_store.h"
#include "config/line_writer.h"
#include "config/param_table.h"
#include "config/reader_state.h"
#include "config/settings.h"
#include "config/config_results.h"
#include "platform/log.h"
#include "platform/result.h"
#include "wine/support/message_capture.h"
#include "support/file_bytes.h"

namespace {

const char* const kCfg = "./Plugins/MorvelPlugin.cfg";
const char* const kTemporary = "./Plugins/MorvelPlugin.cfg.tmp";
const std::vector<ParamEntry> kPristineTable(ParamTable, ParamTable + ParamTableRows);

// True for a folder too; any failure to read the attributes counts as absent.
bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Expects bare LF line ends: text that already has CR LF would come out with CR CR LF.
std::string WithCrLf(const std::string& text) {
    std::string converted;
    for (char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

// The golden files of the native tests, through the drive that Wine maps to
// the root of the build machine.
std::string Golden(const char* name) {
    std::string source = __FILE__;
    // Cuts at the last "/tests/", so __FILE__ must be an absolute path with forward slashes.
    // "/src/tests/wine/config/x.cpp" gives "Z:/src/tests/data/config/" plus the name.
    std::string path = "Z:" + source.substr(0, source.rfind("/tests/")) + "/tests/data/config/" + name;
    std::string text = ReadFileBytes(path.c_str());
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_FALSE(text.empty()) << path;
    return text;
}

class WineConfigTest : public testing::Test {
protected:
    void SetUp() override {
        FreeLineStore(lineStore);
        std::memcpy(ParamTable, kPristineTable.data(), ParamTableRows * sizeof(ParamEntry));
        ResetReaderState();
        ASSERT_EQ(ApplyDefaults(ParamTable), 0);
        CreateDirectoryA("Plugins", nullptr);
        SetFileAttributesA(kCfg, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(kCfg);
        DeleteFileA(kTemporary);
        DeleteFileA("Tarnwick.ini");
    }
    void TearDown() override { FreeLineStore(lineStore); }
};

TEST_F(WineConfigTest, TheCreatedFileIsTheTemplateWithCrLfLineEnds) {
    MessageBoxCapture capture;
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_TRUE(capture.boxes().empty());
    const std::string created = ReadFileBytes(kCfg);
    EXPECT_EQ(created, WithCrLf(Golden("default_768.cfg")));
    EXPECT_FALSE(Exists(kTemporary));

    // Read back and written again, byte for byte the same.
    ASSERT_EQ(LoadConfigFile(kCfg, ParamTable), ConfigResult::Ok);
    EXPECT_EQ(settings.MorvelLayoutY, 580.0f);
    ASSERT_EQ(SaveConfigFile(kCfg, ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), created);
    EXPECT_TRUE(capture.boxes().empty());
}

TEST_F(WineConfigTest, TheScreenHeightComesFromTarnwickIni) {
    WriteFileBytes("Tarnwick.ini", "[Settings]\r\nYRes=1080\r\n");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_EQ(settings.MorvelScale, 1.40625f);
    EXPECT_EQ(settings.MorvelLayoutY, 815.625f);
    const std::string created = ReadFileBytes(kCfg);
    EXPECT_NE(created.find("    MorvelScale         = 1.40625          ; Morvel is scaled by \"MorvelScale\".\r\n"),
              std::string::npos);
    EXPECT_NE(created.find("    MorvelLayoutY       = 815.625        ; If"), std::string::npos);
}

// The log's lines that hold the text, after the log is closed.
std::vector<std::string> LoggedLinesWith(const char* path, const std::string& text) {
    StopLog();
    const std::string bytes = ReadFileBytes(path);
    std::vector<std::string> found;
    for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = bytes.substr(at, end - at);
        if (line.find(text) != std::string::npos) found.push_back(line.substr(line.find(' ') + 1));
    }
    return found;
}

// What the game's own profile reading makes of a YRes no screen has: a
// number of no screen's height, and a text that reads as 0.
TEST_F(WineConfigTest, AScreenHeightNoScreenHasCountsAsMissing) {
    for (const char* yRes : {"0", "-1", "tall", "100000"}) {
        SCOPED_TRACE(yRes);
        SetUp();
        DeleteFileA(kCfg);
        WriteFileBytes("Tarnwick.ini", std::string("[Settings]\r\nYRes=") + yRes + "\r\n");
        StartLog("yres.log");
        ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
        EXPECT_EQ(settings.MorvelScale, 1.0f);
        EXPECT_EQ(ReadFileBytes(kCfg), WithCrLf(Golden("default_768.cfg")));
        const std::string number = std::strcmp(yRes, "tall") == 0 ? "0" : yRes;
        EXPECT_EQ(LoggedLinesWith("yres.log", "YRes"),
                  std::vector<std::string>{"YRes " + number +
                                           " in Tarnwick.ini is no screen height (480 to 4320): the panel is laid "
                                           "out for 768 lines."});
        TearDown();
    }
}

// A file of more lines than the store holds fails to load as a damaged one
// does, and the log says why, with the count.
TEST_F(WineConfigTest, AFileTooLargeToHoldIsSaidToBeSo) {
    std::string lines;
    for (int i = 0; i < 1000000; ++i) lines += ";\r\n";
    WriteFileBytes(kCfg, lines);
    StartLog("large.log");
    MessageBoxCapture capture;
    EXPECT_EQ(LoadOrCreateConfig(), ConfigResult::LoadFailed);
    EXPECT_TRUE(capture.boxes().empty()) << "the box is the start-up's to show";
    EXPECT_EQ(LoggedLinesWith("large.log", "lines"),
              std::vector<std::string>{
                  "The settings file has 1000000 lines, more than the 100000 it can hold: it is not loaded."});
    EXPECT_EQ(ReadFileBytes(kCfg), lines) << "the file stays as it is";

    // The most it holds still loads.
    lines.resize(MostStoredLines * 3);
    WriteFileBytes(kCfg, lines);
    EXPECT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
}

TEST_F(WineConfigTest, AHandEditedFileWithCrLfSurvivesLoadAndSave) {
    WriteFileBytes(kCfg, WithCrLf(Golden("handedit.cfg")));
    MessageBoxCapture capture;
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    ASSERT_EQ(capture.boxes().size(), 7u);
    EXPECT_EQ(capture.boxes()[4],
              (CapturedBox{"Invalid FLOAT value found.\nParameter : MaxSpeed            \nValue : \"fast\"", "Error"}));
    const char* notApplied = "Value of \"MaxSpeed\" can not be applied.\nDefault value ( 200.0 ) will be used.";
    EXPECT_EQ(capture.boxes()[5], (CapturedBox{notApplied, "Error"}));
    settings.MorvelLayoutX = 42.5f;
    ASSERT_EQ(SaveConfigFile(kCfg, ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg), WithCrLf(Golden("handedit_saved.cfg")));
}

// A file in the player's own spelling, saved for real: names written
// without the template's padding are found and come back as written, only
// their values refreshed; of the menu's settings that the file lacks, only
// one the player changed is added, so that the scale and height derived from
// the screen stay free to follow the next change of resolution.
TEST_F(WineConfigTest, ASaveKeepsThePlayersSpellingAndAddsOnlyWhatThePlayerChanged) {
    WriteFileBytes("Tarnwick.ini", "[Settings]\r\nYRes=1080\r\n");
    WriteFileBytes(kCfg, "[Misc]\r\nPluginEnable=no\r\n[Dimension]\r\n\tMorvelLayoutX =\t30 ; mine\r\n");
    MessageBoxCapture capture;
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_TRUE(capture.boxes().empty()) << capture.boxes()[0];
    EXPECT_EQ(settings.PluginEnable, 0);
    EXPECT_EQ(settings.MorvelScale, 1.40625f);

    settings.MorvelLayoutX = 42.5f;  // as the menu moves the panel
    ASSERT_EQ(SaveConfigFile(kCfg, ParamTable), ConfigResult::Ok);
    const std::string misc = "[Misc]\r\nPluginEnable=false\r\n";
    const std::string dimension = "[Dimension]\r\n\tMorvelLayoutX =\t42.5 ; mine\r\n";
    EXPECT_EQ(ReadFileBytes(kCfg), misc + dimension);

    settings.VisibleInReplays = 0;  // as the menu switches it off
    ASSERT_EQ(SaveConfigFile(kCfg, ParamTable), ConfigResult::Ok);
    EXPECT_EQ(ReadFileBytes(kCfg),
              misc + "    VisibleInReplays    = false         ; Morvel is (in)visible in Replays. (*1)\r\n" + dimension);
    EXPECT_TRUE(capture.boxes().empty()) << capture.boxes()[0];
}

TEST_F(WineConfigTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    const std::string before = ReadFileBytes(kCfg);
    settings.VisibleInRaces = 2;
    EXPECT_EQ(SaveConfigFile(kCfg, ParamTable), ConfigResult::WriteFailed);
    EXPECT_EQ(ReadFileBytes(kCfg), before);
    EXPECT_FALSE(Exists(kTemporary));

    // A file held open without sharing cannot be replaced; it stays whole.
    settings.VisibleInRaces = 0;
    HANDLE held = CreateFileA(kCfg, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SaveConfigFile(kCfg, ParamTable), ConfigResult::ReplaceFailed);
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(kCfg), before);
    EXPECT_FALSE(Exists(kTemporary));
}

TEST_F(WineConfigTest, EveryByteOfAFileSurvivesStartUpAndSave) {
    using namespace std::string_literals;
    const std::string ctrlZ = "\x1a";
    const std::string padding(8000, 'p');
    struct Case {
        const char* what;
        std::string file;
        std::string saved;  // empty: the file itself
    };
    const Case cases[] = {
        {"a Ctrl-Z byte in a comment",
         "; " + padding + ctrlZ + " here\r\n[Gauge]\r\n    NumVisibleGauges    = 9\r\n", ""},
        {"a Ctrl-Z byte first", ctrlZ + "\r\n[Gauge]\r\n    NumVisibleGauges    = 9\r\n", ""},
        {"a Ctrl-Z byte behind a value", "[Gauge]\r\n    NumVisibleGauges    = 9 ;" + ctrlZ + "\r\n", ""},
        {"a lone carriage return", "[Gauge]\r\n; a\rb\r\n    NumVisibleGauges    = 9\r\n", ""},
        {"a NUL byte in a value line",
         "[Gauge]\r\n    NumVisibleGauges    = 9\0 7 ; comment\r\n"s, ""},
        {"nothing but NUL bytes", std::string(4096, '\0'), std::string(4096, '\0') + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        WriteFileBytes(kCfg, c.file);
        MessageBoxCapture capture;
        ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
        if (c.file.find("NumVisibleGauges") != std::string::npos) {
            EXPECT_EQ(settings.NumVisibleGauges, 9);
        }
        ASSERT_EQ(SaveConfigFile(kCfg, ParamTable), ConfigResult::Ok);
        // The file's own lines come first, then those a save adds for the
        // menu's settings.
        const std::string expected = c.saved.empty() ? c.file : c.saved;
        EXPECT_EQ(ReadFileBytes(kCfg).substr(0, expected.size()), expected);
        FreeLineStore(lineStore);
    }
}

TEST_F(WineConfigTest, AMenuChangeReachesALineTooLongForItsFields) {
    const std::string longComment = " ; " + std::string(600, 'c');
    const std::string longLine = std::string(1100, ' ') + "; far away";
    WriteFileBytes(kCfg, "[Dimension]\r\n"
                         "    MorvelScale         = 1.0" + longComment + "\r\n"
                         "    MorvelLayoutX       = 30.0" + longLine + "\r\n");
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    EXPECT_EQ(settings.MorvelLayoutX, 30.0f);
    settings.MorvelScale = 1.25f;
    settings.MorvelLayoutX = 42.5f;
    ASSERT_EQ(SaveConfigFile(kCfg, ParamTable), ConfigResult::Ok);
    const std::string expected = "[Dimension]\r\n"
                                 "    MorvelScale         = 1.25" + longComment + "\r\n"
                                 "    MorvelLayoutX       = 42.5" + longLine + "\r\n";
    EXPECT_EQ(ReadFileBytes(kCfg).substr(0, expected.size()), expected);
}

TEST_F(WineConfigTest, AReadOnlyFileIsLeftAsItIs) {
    ASSERT_EQ(LoadOrCreateConfig(), ConfigResult::Ok);
    const std::string before = ReadFileBytes(kCfg);
    ASSERT_TRUE(SetFileAttributesA(kCfg, FILE_ATTRIBUTE_READONLY));
    settings.MorvelLayoutX = 42.5f;
    EXPECT_EQ(SaveConfigFile(kCfg, ParamTable), ConfigResult::ReadOnly);
    EXPECT_EQ(ReadFileBytes(kCfg), before);
    EXPECT_EQ(GetFileAttributesA(kCfg) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(Exists(kTemporary));
    ASSERT_TRUE(SetFileAttributesA(kCfg, FILE_ATTRIBUTE_NORMAL));
}

TEST_F(WineConfigTest, AMissingPluginsFolderCannotBeCreatedInto) {
    RemoveDirectoryA("Plugins");
    EXPECT_EQ(LoadOrCreateConfig(), ConfigResult::CreateFailed);
    EXPECT_FALSE(Exists(kTemporary));
}

}  // namespace
