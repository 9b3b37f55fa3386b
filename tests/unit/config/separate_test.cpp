// Splitting one line into its record: indent, section, name, delimiter,
// value, comment, and what the line is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/reader_state.h"
#include "config/line_reader.h"
#include "config/param_entry.h"
#include "config_fixture.h"
#include "platform/result.h"

namespace {

// No test here reads a file; the fixture is needed for the reset reader state, since Separate
// takes a line's section from it.
class LineSyntax : public ConfigTest {};

// Has to stand above kCases: objects in one file are initialised in the order of their definition,
// and the first case concatenates this string. The leading blanks belong to the comment field, not
// to the value.
const std::string kPluginEnableComment =
    "         ; Morvel is enabled/disabled. (*1) But this value and the following two will be ignored in \"Window "
    "Version\".";

// One line and the record expected from it. The parameter flag is also true for faulty lines that
// are treated as parameters, such as "[A]" or "= 5"; it is false for blank lines, comments,
// headers and the end of the file.
struct SeparateCase {
    const char* what;
    std::string line;
    ParamKind kind;
    const char* indent;
    const char* section;
    const char* name;
    const char* delimiter;
    const char* value;
    std::string comment;
    // Box texts in the order they are shown; Errors adds the title "Error" to each.
    std::vector<std::string> messages;
    bool parameter;
};

// Every case is read under [Misc].
const SeparateCase kCases[] = {
    {"the writer's own line", "    PluginEnable        = true" + kPluginEnableComment + "\n", ParamKind::COMMENT,
     "    ", "Misc", "PluginEnable        ", "= ", "true", kPluginEnableComment, {}, true},
    {"a blank line", "\n", ParamKind::COMMENT, "", "Misc", "", "", "", "", {}, false},
    {"blanks and tabs only", " \t \n", ParamKind::COMMENT, " \t ", "Misc", "", "", "", "", {}, false},
    {"a comment line", "  ; note ; more\n", ParamKind::COMMENT, "  ", "Misc", "", "", "", "; note ; more", {}, false},
    {"an indented header with a comment", "  [Gauge]   ; comment\n", ParamKind::SECTION, "  ", "Gauge", "", "", "",
     "   ; comment", {}, false},
    {"a header name keeps its blanks", "[ My Section ]", ParamKind::SECTION, "", " My Section ", "", "", "", "", {},
     false},
    {"a one-character name is no header", "[A]", ParamKind::COMMENT, "", "Misc", "", "", "[A]", "",
     {"Parameter Name is not found.", "Delimiter of \"\" is not found."}, true},
    {"text behind the bracket is no header", "[Gauge] x", ParamKind::COMMENT, "", "Misc", "", "", "[Gauge] x", "",
     {"Parameter Name is not found.", "Delimiter of \"\" is not found."}, true},
    {"nothing after the delimiter", "Name =", ParamKind::COMMENT, "", "Misc", "Name ", "=", "", "",
     {"Value of \"Name\" is not found."}, true},
    {"inner blanks belong to the value", "FontName\t=  Times New Roman   ; face\n", ParamKind::COMMENT, "", "Misc",
     "FontName\t", "=  ", "Times New Roman", "   ; face", {}, true},
    {"trailing blanks without ';' are the comment", "Key=value \t\n", ParamKind::COMMENT, "", "Misc", "Key", "=",
     "value", " \t", {}, true},
    {"a quote is part of the value", "Key = \"Arial\"", ParamKind::COMMENT, "", "Misc", "Key ", "= ", "\"Arial\"",
     "", {}, true},
    {"a second '=' stays in the value", "Key = a=b", ParamKind::COMMENT, "", "Misc", "Key ", "= ", "a=b", "", {},
     true},
    {"a line that begins with '='", "= 5", ParamKind::COMMENT, "", "Misc", "", "", "5", "",
     {"Delimiter of \"\" is not found."}, true},
    {"the end of the file", "", ParamKind::END, "", "", "", "", "", "", {}, false},
};

// The field checks are EXPECTs, so a mismatch in one case does not keep the later ones from
// running; only a failing return value ends the test.
TEST_F(LineSyntax, SeparateSplitsEachKindOfLine) {
    for (const SeparateCase& c : kCases) {
        SCOPED_TRACE(c.what);
        system_double::Reset();
        // A header case replaces the current section, "Gauge" for instance, so it is set back to
        // "Misc" for each line.
        std::snprintf(readerState.CurrentSection, sizeof readerState.CurrentSection, "Misc");
        ParamEntry row = {};
        LineShape shape;
        // Faults in a line show up as boxes, not in the return value: "= 5" reports a missing
        // delimiter and still returns 0.
        ASSERT_EQ(Separate(c.line.c_str(), &row, &shape), 0);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_STREQ(row.indent, c.indent);
        // A header carries its own name here, other lines the current section, and the end of the
        // file an empty one even under [Misc].
        EXPECT_STREQ(row.section, c.section);
        EXPECT_STREQ(row.name, c.name);
        // Blanks before the '=' stay with the name and blanks after it with the delimiter, so "Key
        // = a=b" splits into "Key ", "= " and "a=b". Joined again, the fields give back the line.
        EXPECT_STREQ(row.delimiter, c.delimiter);
        EXPECT_STREQ(row.value, c.value);
        // The line feed belongs to no field: "Key=value \t\n" leaves " \t" as the comment.
        EXPECT_EQ(row.comment, c.comment);
        EXPECT_EQ(shape.parameter, c.parameter);
        EXPECT_EQ(system_double::shownBoxes, Errors(c.messages));
        // Splitting binds no setting; the pointer is still null from the zeroed row.
        EXPECT_EQ(row.setting, nullptr);
    }
}

TEST_F(LineSyntax, HeadersSetTheSectionOfTheLinesBelow) {
    ParamEntry header = {}, line = {}, before = {};
    // No header has been read since SetUp reset the reader state, so this line gets the empty
    // section. The shape argument may be null.
    ASSERT_EQ(Separate("x = 1\n", &before, nullptr), 0);
    ASSERT_EQ(Separate("[Gauge]\n", &header, nullptr), 0);
    ASSERT_EQ(Separate("x = 1\n", &line, nullptr), 0);
    EXPECT_STREQ(before.section, "");
    EXPECT_STREQ(readerState.CurrentSection, "Gauge");
    EXPECT_STREQ(line.section, "Gauge");
}

TEST_F(LineSyntax, SeparateRefusesMissingArgumentsAndOverlongLines) {
    ParamEntry row = {};
    EXPECT_EQ(Separate(nullptr, &row, nullptr), E_FAIL);
    EXPECT_EQ(Separate("x = 1", nullptr, nullptr), E_FAIL);
    // The limit is 1023 characters without the terminator: 1024 are refused, while 1023 are
    // accepted even though the line has no delimiter.
    EXPECT_EQ(Separate(std::string(1024, 'x').c_str(), &row, nullptr), E_FAIL);
    EXPECT_EQ(Separate(std::string(1023, 'x').c_str(), &row, nullptr), 0);
}

// Lines whose record cannot give them back are kept whole for the writer;
// no field is written past its end.
struct WholeCase {
    const char* what;
    std::string line;
    // Set only when the value itself does not fit; an overlong comment, for example, leaves it
    // false, so the value can still be applied.
    bool valueTooLong;
    std::vector<std::string> messages;
};

// The first six cases go one character past the longest part that fits: 127 for indent, name,
// delimiter, value and header name, 511 for a comment. The delimiter case reaches 128 with the '='
// and 127 blanks. The last two are short, but their record loses text: a leading '=' ends up in no
// field, as the "= 5" case above shows.
const WholeCase kWholeCases[] = {
    {"an indent of 128", std::string(128, ' ') + "Key = 1", false, {}},
    {"a name of 128", std::string(128, 'n') + "= 1", false, {"Parameter Name is not found."}},
    {"a delimiter of 128", "Key =" + std::string(127, ' ') + "1", false, {"Delimiter of \"Key\" is not found."}},
    {"a value of 128", "Key = " + std::string(128, '7'), true, {}},
    {"a comment of 512", "Key = 1" + std::string(511, ' ') + ";", false, {}},
    {"a header name of 128", "[" + std::string(128, 's') + "]", false, {}},
    {"text before a header", "see [Gauge]", false, {}},
    {"a line that begins with '='", "=1", false, {"Delimiter of \"\" is not found."}},
};

TEST_F(LineSyntax, SeparateKeepsLinesTheRecordCannotHold) {
    for (const WholeCase& c : kWholeCases) {
        SCOPED_TRACE(c.what);
        system_double::Reset();
        std::snprintf(readerState.CurrentSection, sizeof readerState.CurrentSection, "Misc");
        ParamEntry row = {};
        LineShape shape;
        ASSERT_EQ(Separate(c.line.c_str(), &row, &shape), 0);
        EXPECT_TRUE(shape.keptWhole);
        EXPECT_EQ(shape.valueTooLong, c.valueTooLong);
        EXPECT_EQ(system_double::shownBoxes, Errors(c.messages));
        for (const char* field : {row.indent, row.section, row.name, row.delimiter, row.value})
            EXPECT_LT(strnlen(field, FieldSize), static_cast<size_t>(FieldSize));
        EXPECT_LT(strnlen(row.comment, CommentSize), static_cast<size_t>(CommentSize));
    }
    // The longest parts that fit are not kept whole.
    ParamEntry row = {};
    LineShape shape;
    std::string longest = std::string(127, ' ') + std::string(127, 'n') + "=" + std::string(126, ' ') +
                          std::string(127, 'v') + std::string(511, ';');
    ASSERT_EQ(Separate(longest.c_str(), &row, &shape), 0);
    EXPECT_FALSE(shape.keptWhole);
    EXPECT_EQ(strlen(row.comment), 511u);
}

// The name is cut to the 127 characters that fit rather than dropped. If "Misc" stayed current,
// the lines below the long header would be applied to the wrong section.
TEST_F(LineSyntax, AHeaderTooLongForItsFieldStillEndsTheSectionAbove) {
    std::snprintf(readerState.CurrentSection, sizeof readerState.CurrentSection, "Misc");
    ParamEntry header = {};
    ASSERT_EQ(Separate(("[" + std::string(200, 's') + "]").c_str(), &header, nullptr), 0);
    EXPECT_EQ(header.kind, ParamKind::SECTION);
    EXPECT_EQ(std::string(readerState.CurrentSection), std::string(127, 's'));
}

}  // namespace
