// What one run writes to the log: the first lines of each kind, then a count
// that is told as it doubles and at the end; other kinds are not held back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/log_bound.h"
#include "support/log_double.h"

namespace {

const char* const kReset = "The game's device was reset: the panel draws again.";

struct LogBoundTest : testing::Test {
    void SetUp() override {
        log_double::Reset();
        StartLog("test.log");
    }
    void TearDown() override { log_double::Reset(); }
};

std::vector<std::string> Repeated(const std::string& line, uint32_t count) {
    return std::vector<std::string>(count, line);
}

TEST_F(LogBoundTest, AKindRepeatedWithoutEndIsWrittenThenCounted) {
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) LogLine("another kind %d", i);
        LogLine(kReset);
    }
    StopLog();
    std::vector<std::string> kept;
    for (const std::string& line : log_double::lines) {
        if (line.rfind("another kind ", 0) != 0) kept.push_back(line);
    }
    std::vector<std::string> expected = Repeated(kReset, LogLinesOfAKind);
    expected.push_back(std::string("Lines like \"") + kReset + "\" come often: from here on they are only counted.");
    for (uint32_t told : {100u, 200u, 400u, 800u}) {
        expected.push_back(std::to_string(told) + " lines like \"" + kReset + "\" so far.");
    }
    expected.push_back(std::string("1000 lines like \"") + kReset + "\" in this run.");
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(log_double::lines.size() - kept.size(), 10u) << "the other kind is not held back";
}

// A count told as it doubled is not told again at the end; a kind that stayed
// within the bound gets no count at all.
TEST_F(LogBoundTest, TheEndTellsOnlyCountsNotYetTold) {
    for (uint32_t lines : {LogLinesOfAKind - 1, LogLinesOfAKind, 2 * LogLinesOfAKind}) {
        SCOPED_TRACE(lines);
        SetUp();
        for (uint32_t i = 0; i < lines; ++i) LogLine("code 0x%08X", i);
        const size_t before = log_double::lines.size();
        StopLog();
        EXPECT_EQ(log_double::lines.size(), before);
    }
}

// The same text from two files may stand at two addresses: one kind.
TEST_F(LogBoundTest, TheKindIsTheFormatsTextWhereverItStands) {
    std::string copies[2] = {"Panel drawing path: %s.", "Panel drawing path: %s."};
    for (uint32_t i = 0; i < LogLinesOfAKind + 10; ++i) LogLine(copies[i % 2].c_str(), "batched");
    EXPECT_EQ(log_double::lines.size(), LogLinesOfAKind + 1);
    EXPECT_EQ(log_double::lines[0], "Panel drawing path: batched.");
}

// Formats beyond the table share one kind: each is written until that kind
// too has had its lines, and the count names them together.
TEST_F(LogBoundTest, FormatsBeyondTheTableShareOneKind) {
    std::vector<std::string> formats;
    for (uint32_t i = 0; i < LogKinds + 100; ++i) formats.push_back("kind " + std::to_string(i) + " %d");
    for (const std::string& format : formats) LogLine(format.c_str(), 1);
    for (const std::string& format : formats) LogLine(format.c_str(), 2);
    StopLog();
    const std::vector<std::string>& lines = log_double::lines;
    // Each named kind twice; the shared kind's first lines, its note, its
    // counts at 100 and 200, and its count at the end.
    const uint32_t named = LogKinds - 1;
    ASSERT_EQ(lines.size(), 2 * named + LogLinesOfAKind + 4);
    EXPECT_EQ(lines[named], "kind 31 1");
    EXPECT_EQ(lines.back(), "202 lines like \"(lines of further kinds)\" in this run.");
}

// A new start of the log begins its counts afresh.
TEST_F(LogBoundTest, EachStartCountsAfresh) {
    for (uint32_t i = 0; i < 3 * LogLinesOfAKind; ++i) LogLine(kReset);
    StartLog("test.log");
    LogLine(kReset);
    EXPECT_EQ(log_double::lines, std::vector<std::string>{kReset});
}

}  // namespace
