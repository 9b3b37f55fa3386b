// The plugin's log file on Wine: started afresh, one CR LF line per entry,
// every message box in it, and never a failure of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/system.h"
#include "support/file_bytes.h"
#include "wine/support/message_capture.h"

namespace {

// The file's lines without their time of day; each must have one, and its
// CR LF.
std::vector<std::string> LoggedLines(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    // The fourth group is the text after the stamp. In this pattern a dot matches neither CR nor
    // LF, so a stray break left inside an entry fails the match and is reported.
    const std::regex stamped("([0-9]{2}):([0-9]{2}):([0-9]{2})\\.[0-9]{3} (.*)");
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            // A macro of the ASSERT kind cannot be used in a function that returns a value, so the
            // failure is recorded and the lines read so far are still returned.
            ADD_FAILURE() << "a line without CR LF: " << bytes.substr(at);
            break;
        }
        std::smatch match;
        std::string line = bytes.substr(at, end - at);
        if (std::regex_match(line, match, stamped)) {
            lines.push_back(match[4]);
        } else {
            ADD_FAILURE() << "a line without its time: " << line;
        }
        // Steps over the CR LF: an entry of 15 characters from position 0 ends at 15, and the next
        // starts at 17.
        at = end + 2;
    }
    return lines;
}

struct LogFile : testing::Test {
    // Runs after a failed ASSERT too, so no test leaves its log open for the next. The last test
    // has already called StopLog itself, so a second call must do no harm.
    void TearDown() override { StopLog(); }
};

TEST_F(LogFile, StartsAfreshAndHoldsOneLinePerEntry) {
    // The old line has no time stamp, so if StartLog appended instead of starting over,
    // LoggedLines would report it.
    WriteFileBytes("afresh.log", "the earlier run's lines\r\n");
    StartLog("afresh.log");
    LogLine("MorvelPlugin %s", "1.2.3");
    LogLine("code 0x%08X", 0x8876086Cu);
    // Read while the log is open, as a player may.
    EXPECT_EQ(LoggedLines("afresh.log"), (std::vector<std::string>{"MorvelPlugin 1.2.3", "code 0x8876086C"}));
}

TEST_F(LogFile, SpellsLineBreaksAndCutsLongLines) {
    StartLog("shape.log");
    LogLine("MorvelPlugin need\nTarnwick_SSE.exe or\r\nTarnwick_NoSSE.exe.");
    LogLine("%s", std::string(2000, 'x').c_str());
    std::vector<std::string> lines = LoggedLines("shape.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "MorvelPlugin need / Tarnwick_SSE.exe or / Tarnwick_NoSSE.exe.");
    EXPECT_EQ(lines[1], std::string(LogLineLength, 'x'));
}

TEST_F(LogFile, EveryMessageBoxIsLoggedWithItsTitle) {
    StartLog("boxes.log");
    MessageBoxCapture capture;
    ShowMessageBox("Repeated Position in\nGear and Speed", "Warning");
    ShowMessageBox("SaveConfigFile Failed", "Info");
    EXPECT_EQ(capture.boxes().size(), 2u);
    EXPECT_EQ(LoggedLines("boxes.log"), (std::vector<std::string>{
                                            "Message box \"Warning\": Repeated Position in / Gear and Speed",
                                            "Message box \"Info\": SaveConfigFile Failed"}));
}

TEST_F(LogFile, ALogThatCannotBeWrittenIsNotThere) {
    // The folder does not exist and must not be made. Logging then drops its lines, while the
    // message box still appears and returns its answer.
    StartLog("no-such-folder\\plugin.log");
    LogLine("dropped");
    MessageBoxCapture capture;
    EXPECT_EQ(ShowMessageBox("still shown", "Error"), IDOK);
    EXPECT_EQ(capture.boxes().size(), 1u);
    EXPECT_EQ(GetFileAttributesA("no-such-folder"), INVALID_FILE_ATTRIBUTES);

    StartLog("closed.log");
    StopLog();
    LogLine("after the end");
    EXPECT_EQ(ReadFileBytes("closed.log"), "");
}

}  // namespace
