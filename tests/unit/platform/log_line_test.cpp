// A log line's bytes: the stamp, the text with its breaks spelled " / ", CR
// LF at the end whatever the text's length.
#include <gtest/gtest.h>

#include <string>

#include "platform/log_line.h"

namespace {

const LogTime kMorning = {7, 5, 3, 9};

std::string Composed(const std::string& text, uint32_t size = LogComposedLength) {
    std::string line(size, '\xAA');
    const uint32_t length = ComposeLogLine(&line[0], size, kMorning, text.c_str());
    EXPECT_LE(length, size);
    return line.substr(0, length);
}

TEST(LogLine, StampTextAndLineEnd) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"MorvelPlugin 1.0.0", "07:05:03.009 MorvelPlugin 1.0.0\r\n"},
        {"", "07:05:03.009 \r\n"},
        {"first\nsecond", "07:05:03.009 first / second\r\n"},
        {"first\r\nsecond\r\n", "07:05:03.009 first / second / \r\n"},
        {"a\rb", "07:05:03.009 ab\r\n"},
        {"\n\n", "07:05:03.009  /  / \r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Composed(c.text), c.line) << c.text;

    const LogTime evening = {23, 59, 58, 999};
    char line[64];
    const uint32_t length = ComposeLogLine(line, sizeof line, evening, "x");
    EXPECT_EQ(std::string(line, length), "23:59:58.999 x\r\n");
}

TEST(LogLine, ALongestLineOfBreaksIsWrittenWhole) {
    const std::string breaks(LogLineLength, '\n');
    std::string expected = "07:05:03.009 ";
    for (uint32_t i = 0; i < LogLineLength; ++i) expected += " / ";
    EXPECT_EQ(Composed(breaks), expected + "\r\n");
}

TEST(LogLine, ATextTooLongIsCutAndStillEndsTheLine) {
    const std::string text(100, 'x');
    const std::string line = Composed(text, 40);
    EXPECT_EQ(line, "07:05:03.009 " + std::string(40 - 13 - 2, 'x') + "\r\n");
    // A break that does not fit whole is cut too, never the line end.
    EXPECT_EQ(Composed("abcd\nef", 20), "07:05:03.009 abcd \r\n");
    EXPECT_EQ(Composed("text", 8), "");
}

}  // namespace
