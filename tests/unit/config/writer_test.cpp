// Writing rows back as lines, and the text forms of the values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/reader_state.h"
#include "config/float_text.h"
#include "config/line_reader.h"
#include "config/line_writer.h"
#include "config/param_table.h"
#include "config/settings.h"
#include "config_fixture.h"
#include "platform/result.h"

namespace {

// Formatting a row changes its value text in ParamTable, and some tests store settings that cannot
// be written, so these tests depend on the fixture restoring both.
class Writer : public ConfigTest {};

// currentText is the row's text before the write. It decides whether an exponent is used, and
// which one; the digits come from value.
struct FloatCase {
    float value;
    const char* currentText;
    const char* written;
};

// With a usable exponent the value is scaled to it: 200000 over "150.0e3" becomes "200.0e3", and
// 0.05 over "1.0E-2" becomes "5.0E-2", keeping the letter's case. The mantissa is not normalised,
// so 1.2345e-6 over "1.0e-3" gives "0.0012345e-3". Without one, plain decimals are written with at
// least one digit after the point.
const FloatCase kFloatForms[] = {
    {4.0f, "4.0", "4.0"},
    {0.0f, "0.0", "0.0"},
    {16.0f, "16.0", "16.0"},
    {8000.0f, "8000.0", "8000.0"},
    {1.0f, "1.0", "1.0"},
    {1.25f, "1.0", "1.25"},
    {1.40625f, "1.0", "1.40625"},
    {815.625f, "110.0", "815.625"},
    {0.1f, "0.0", "0.1"},
    {123.456f, "1", "123.456"},
    {4000.5f, "4000.0", "4000.5"},
    {-1.5f, "1.0", "-1.5"},
    {-250.0f, "1.0", "-250.0"},
    {4e-8f, "1.0", "0.0"},  // below seven decimals, without an exponent
    {0.0000123f, "1.0", "0.0000123"},
    {1234567.5f, "1.0", "1234567.5"},  // no room left for more decimals
    {12345678.0f, "1.0", "12345678.0"},
    {150000.0f, "150.0e3", "150.0e3"},
    {200000.0f, "150.0e3", "200.0e3"},
    {0.05f, "1.0E-2", "5.0E-2"},
    {16.0f, "1.6000000e+1", "1.6e+1"},
    {1.2345e-6f, "1.0e-3", "0.0012345e-3"},
    {200.0f, "1e39", "200.0"},   // a rejected text whose exponent would lose the value
    {4.0f, "yes", "4.0"},        // an 'e' that is no exponent
    {4.0f, "1.0e", "4.0"},
    {4.0f, "1.0e999", "4.0"},
};

TEST_F(Writer, FloatsAreWrittenInTheFormOfTheirText) {
    for (const FloatCase& c : kFloatForms) {
        SCOPED_TRACE(std::to_string(c.value) + " over \"" + c.currentText + "\"");
        char text[FieldSize];
        FormatFloatValue(c.value, c.currentText, text, sizeof text);
        EXPECT_STREQ(text, c.written);
    }
}

TEST_F(Writer, DigitCountsOfTheFloatForm) {
    // The sign is not counted, and both counts are at least 1: 0.5 has one integer digit and -5.0
    // one fraction digit. 1e-30 also gives one fraction digit, since its decimals lie too far
    // behind the point to be written.
    struct {
        float x;
        int32_t integerDigits;
        int32_t fractionDigits;
    } cases[] = {
        {-5.0f, 1, 1},  {0.0f, 1, 1},        {0.5f, 1, 1},          {1.0f, 1, 1},       {9.75f, 1, 2},
        {10.0f, 2, 1},  {12345.5f, 5, 1},    {3.4028235e38f, 39, 1}, {0.1234567f, 1, 7}, {-1.25f, 1, 2},
        {1e-30f, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(IntegerDigits(c.x), c.integerDigits);
        EXPECT_EQ(FractionDigits(c.x), c.fractionDigits);
    }
}

// A parameter row of the table, its setting set, written as one line.
std::string Written(ParamEntry& row) {
    char buffer[LineSize] = "";
    EXPECT_EQ(FormatParamLine(buffer, &row), 0);
    return buffer;
}

TEST_F(Writer, FormatParamLineWritesEachKindInItsForm) {
    settings.PluginEnable = 0;
    settings.Color.Background = 0;
    settings.FontHeight = -12;
    std::strcpy(settings.FontName, "Times New Roman");
    settings.MorvelLayoutX = 42.5f;
    // The nine blanks come from the comment field and are not adjusted to the value, so the
    // comment moves right as the value grows.
    EXPECT_EQ(Written(Row("Misc", "PluginEnable")), "    PluginEnable        = false" + std::string(9, ' ') +
                                                        "; Morvel is enabled/disabled. (*1) But this value and the "
                                                        "following two will be ignored in \"Window Version\".\n");
    EXPECT_EQ(Written(Row("Color", "Background")),
              "    Background          = 0x00000000   ; This \"Background\" is the background color of Morvel.\n");
    // The compared length is 4 for the indent, 20 for the padded name, 2 for "= " and then the
    // value with one blank: 26 + 4 = 30 here, 26 + 16 = 42 for the font name and 26 + 5 = 31 for
    // 42.5.
    EXPECT_EQ(Written(Row("Misc", "FontHeight")).substr(0, 30), "    FontHeight          = -12 ");
    EXPECT_EQ(Written(Row("Misc", "FontName")).substr(0, 42), "    FontName            = Times New Roman ");
    EXPECT_EQ(Written(Row("Dimension", "MorvelLayoutX")).substr(0, 31), "    MorvelLayoutX       = 42.5 ");
    // The row's text follows what was written.
    EXPECT_STREQ(Row("Dimension", "MorvelLayoutX").value, "42.5");
    EXPECT_STREQ(Row("Misc", "PluginEnable").value, "false");
}

TEST_F(Writer, FormatParamLineAppendsAndSetsTheSection) {
    char buffer[LineSize] = "before\n";
    ParamEntry& gauge = ParamTable[18];
    ASSERT_EQ(gauge.kind, ParamKind::SECTION);
    ASSERT_EQ(FormatParamLine(buffer, &gauge), 0);
    EXPECT_EQ(std::string(buffer),
              "before\n[Gauge]                                ; In this section, each value is treated as truth-value, "
              "decimal integer or decimal fraction.\n");
    EXPECT_STREQ(readerState.CurrentSection, "Gauge");
}

TEST_F(Writer, AnEmptyValueIsWrittenEmptyEvenWhenBound) {
    ParamEntry line = {};
    std::strcpy(line.name, "Font                ");
    std::strcpy(line.delimiter, "=");
    line.kind = ParamKind::DWORD;
    line.setting = &settings.Font;
    char buffer[LineSize] = "";
    ASSERT_EQ(FormatParamLine(buffer, &line), 0);
    EXPECT_STREQ(buffer, "Font                =\n");
}

TEST_F(Writer, FormatParamLineFailsWithoutWritingAnything) {
    char buffer[LineSize] = "kept";
    settings.VisibleInRaces = 2;
    EXPECT_EQ(FormatParamLine(buffer, &Row("Misc", "VisibleInRaces")), E_FAIL);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(FormatParamLine(buffer, nullptr), E_FAIL);

    // A line that does not fit behind the text already there.
    std::string text(900, 'x');
    std::strcpy(buffer, text.c_str());
    EXPECT_EQ(FormatParamLine(buffer, &Row("Misc", "FontName")), E_FAIL);
    EXPECT_EQ(std::string(buffer), text);

    std::memset(buffer, 'x', sizeof buffer);  // no terminator at all
    EXPECT_EQ(FormatParamLine(buffer, &Row("Misc", "FontName")), E_FAIL);
}

TEST_F(Writer, WriteConfigLinesStopsAtTheFailingRow) {
    settings.UseMilePerHour = 2;
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WriteConfigLines(file, ParamTable), ConfigResult::WriteFailed);
    long written = std::ftell(file);
    std::rewind(file);
    std::string text(static_cast<size_t>(written), '\0');
    ASSERT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
    // Every line up to the [Gauge] header, nothing of the failing row.
    std::string golden = Golden("default_768.cfg");
    size_t gauge = golden.find("[Gauge]");
    EXPECT_EQ(text, golden.substr(0, golden.find('\n', gauge) + 1));
    EXPECT_EQ(WriteConfigLines(nullptr, ParamTable), ConfigResult::NoArgument);
}

}  // namespace
