// Value texts by kind: what each kind accepts, what it stores, and the
// messages for what it rejects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/param_entry.h"
#include "config/settings.h"
#include "config/value_parser.h"
#include "config_fixture.h"
#include "platform/result.h"

namespace {

class ValueText : public ConfigTest {};

// One text and its outcome. For a rejected text stored is not looked at, and its 0 only fills the
// field.
struct ValueCase {
    const char* text;
    bool accepted;
    double stored;  // every value of these cases is exact in a double
};

// Applies the text through a line of the row's own name, as the reader does,
// and checks the result, the setting, the row's text and the line's binding.
template <typename T>
void ExpectValues(const char* section, const char* key, T* setting, const ValueCase* cases, size_t count,
                  const char* message) {
    // A reference to the table's row, not a copy: the text that an accepted case leaves in
    // entry.value is what the next rejected case must preserve.
    ParamEntry& entry = Row(section, key);
    for (size_t i = 0; i < count; ++i) {
        const ValueCase& c = cases[i];
        SCOPED_TRACE(std::string(key) + " = \"" + c.text + "\"");
        // Clears the boxes of the case before, so that each case is compared with its own messages
        // alone.
        system_double::Reset();
        // Taken anew for each case, since the cases share one setting. When "0x" is rejected, for
        // example, the setting still holds the 0xFFFFFFFF of the case before it and must keep it.
        const T before = *setting;
        const std::string rowText = entry.value;
        ParamEntry line = {};
        std::strcpy(line.name, entry.name);
        std::strcpy(line.value, c.text);
        int32_t result = ApplyValue(&entry, &line);
        // Checked for rejected texts too: the line is bound to the row's setting whether or not
        // its value can be used.
        EXPECT_EQ(line.setting, entry.setting);
        if (c.accepted) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(*setting, static_cast<T>(c.stored));
            EXPECT_STREQ(entry.value, c.text);
            EXPECT_TRUE(system_double::shownBoxes.empty());
        } else {
            EXPECT_EQ(result, E_ABORT);
            // Bytes are compared because == would miss some changes to a float, such as 0 turning
            // into -0.
            EXPECT_EQ(std::memcmp(setting, &before, sizeof before), 0);
            EXPECT_EQ(entry.value, rowText);
            char expected[512];
            std::string shown = c.text;
            // The message's own wording tells the boolean kind apart: "Maybe" is expected as
            // "maybe" there, while the other kinds show the text as it was written.
            if (std::strstr(message, "BOOLEAN") != nullptr)  // shown lower-cased and trimmed
                for (char& ch : shown) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // The name goes in with the blanks that pad it in the table, as the messages show it.
            std::snprintf(expected, sizeof expected, message, entry.name, shown.c_str());
            EXPECT_EQ(system_double::shownBoxes, Errors({expected}));
        }
    }
}

// Letter case does not matter, but the whole text must be one of the known words or digits, so
// "yes please" fails. The accepted "true" stands just before the rejected texts: the setting then
// holds 1, and a rejected text that stored 0 would be noticed.
const ValueCase kBooleans[] = {
    {"Yes", true, 1}, {"TRUE", true, 1}, {"1", true, 1}, {"no", true, 0}, {"False", true, 0}, {"0", true, 0},
    {"true", true, 1}, {"2", false, 0}, {"", false, 0}, {"Maybe", false, 0}, {"yes please", false, 0},
};

// Hexadecimal with or without the prefix; a sign may stand before the prefix but not after it.
// Negative values wrap within 32 bits, so -0x10 gives 0xFFFFFFF0. Larger magnitudes stop at
// 0xFFFFFFFF whatever their sign: plain wrapping would turn -123456789ABCDEF into 0x76543211
// instead.
const ValueCase kDwords[] = {
    {"ffcc1133", true, 0xFFCC1133u},
    {"0xFFCC1133", true, 0xFFCC1133u},
    {"0XffCC1133", true, 0xFFCC1133u},
    {"+10", true, 0x10},
    {"", true, 0},
    {"-1", true, 0xFFFFFFFFu},
    {"-0x10", true, 0xFFFFFFF0u},
    {"FFFFFFFF", true, 0xFFFFFFFFu},
    {"1FFFFFFFF", true, 0xFFFFFFFFu},  // too large for 32 bits
    {"-123456789ABCDEF", true, 0xFFFFFFFFu},
    {"0x", false, 0},
    {"12g", false, 0},
    {"0x-5", false, 0},
    {"-", false, 0},
    {"0xFF 00", false, 0},
};

// Decimal notation alone is accepted, so the hexadecimal, "inf" and "nan" forms that strtod would
// read are rejected. 1e-400 is too small even for a double and counts as 0, while 1e-40 is nonzero
// as a double yet under the normal float range and is refused.
const ValueCase kFloats[] = {
    {"1.6000000e+1", true, 16.0},
    {"150.0e3", true, 150000.0},
    {"1.0E2", true, 100.0},
    {"", true, 0.0},
    {"-.5", true, -0.5},
    {"5.", true, 5.0},
    {"+2", true, 2.0},
    {"1e-400", true, 0.0},  // underflows to 0
    {"1.5x", false, 0},
    {"1e39", false, 0},
    {"1e-40", false, 0},  // below the smallest normal float
    {"inf", false, 0},
    {"nan", false, 0},
    {"0x10", false, 0},
    {"1e", false, 0},
    {".", false, 0},
    {"1,5", false, 0},
};

// The two extremes of a 32-bit integer are refused and their neighbours accepted, so the range is
// -2147483647 to 2147483646. Digits must be decimal and run to the end: "12.0" is rejected rather
// than cut to 12.
const ValueCase kIntegers[] = {
    {"2147483646", true, 2147483646}, {"-2147483647", true, -2147483647}, {"+7", true, 7}, {"-0", true, 0},
    {"", true, 0},                    {"2147483647", false, 0},           {"-2147483648", false, 0},
    {"99999999999", false, 0},        {"12.0", false, 0},                 {"0x10", false, 0},
    {"-", false, 0},
};

TEST_F(ValueText, BooleanValues) {
    settings.PluginEnable = 7;  // neither value, so that every store shows
    ExpectValues("Misc", "PluginEnable", &settings.PluginEnable, kBooleans, std::size(kBooleans),
                 "Invalid BOOLEAN value found.\nParameter : %s\nValue : %s");
}

TEST_F(ValueText, DwordValues) {
    ExpectValues("Color", "Background", &settings.Color.Background, kDwords, std::size(kDwords),
                 "Invalid DWORD value found.\nParameter : %s\nValue : %s");
}

// The FLOAT and INTEGER messages put the value in quotes; the BOOLEAN and DWORD ones do not.
TEST_F(ValueText, FloatValues) {
    ExpectValues("Gauge", "MaxSpeed", &settings.MaxSpeed, kFloats, std::size(kFloats),
                 "Invalid FLOAT value found.\nParameter : %s\nValue : \"%s\"");
}

// The first text lies just under the largest float and rounds to it, and the second rounds to the
// smallest normal float. The last lies beyond about 3.40282357e38, the midpoint from which
// rounding leaves the float range, so it is refused rather than stored as infinity.
TEST_F(ValueText, FloatValuesAtTheEdgesOfTheFloatRange) {
    ParamEntry& entry = Row("Gauge", "MaxSpeed");
    ParamEntry line = {};
    std::strcpy(line.value, "3.4028234e38");
    ASSERT_EQ(ApplyValue(&entry, &line), 0);
    EXPECT_EQ(settings.MaxSpeed, 3.4028234e38f);
    std::strcpy(line.value, "1.17549436e-38");
    ASSERT_EQ(ApplyValue(&entry, &line), 0);
    EXPECT_EQ(settings.MaxSpeed, 1.17549436e-38f);
    std::strcpy(line.value, "3.4028236e38");  // rounds past the largest float
    EXPECT_EQ(ApplyValue(&entry, &line), E_ABORT);
}

TEST_F(ValueText, IntegerValues) {
    ExpectValues("Misc", "FontHeight", &settings.FontHeight, kIntegers, std::size(kIntegers),
                 "Invalid INTEGER value found.\nParameter : %s\nValue : \"%s\"");
}

// Blanks inside the text and quotation marks are kept as part of the value; a space and a tab at
// its end are both dropped.
TEST_F(ValueText, StringValuesAreTakenAsWrittenWithoutTrailingBlanks) {
    ParamEntry& entry = Row("Misc", "FontName");
    ParamEntry line = {};
    std::strcpy(line.name, entry.name);
    struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"Times New Roman", "Times New Roman"},
        {"Courier New \t", "Courier New"},
        {"\"MS Gothic\"", "\"MS Gothic\""},
    };
    for (const auto& c : cases) {
        std::strcpy(line.value, c.text);
        ASSERT_EQ(ApplyValue(&entry, &line), 0);
        EXPECT_STREQ(settings.FontName, c.stored);
    }
    std::strcpy(line.value, "");
    EXPECT_EQ(ApplyValue(&entry, &line), E_ABORT);
    // The cases share one setting, so after a refusal it still holds the text of the last accepted
    // case, quotation marks included.
    EXPECT_STREQ(settings.FontName, "\"MS Gothic\"");
    EXPECT_EQ(system_double::shownBoxes,
              Errors({"Invalid STRING value found.\nParameter : FontName            \nValue : \"\""}));
}

TEST_F(ValueText, ApplyValueRefusesRowsThatHoldNoValue) {
    ParamEntry line = {};
    std::strcpy(line.name, "Misc");
    std::strcpy(line.value, "1");
    // A copy, so that changing its kind leaves the table as it is for the other tests.
    ParamEntry section = Row("Misc", "PluginEnable");
    section.kind = ParamKind::SECTION;
    EXPECT_EQ(ApplyValue(&section, &line), E_ABORT);
    // The message takes the name from the line: the copied row is still called PluginEnable, yet
    // "Misc" is shown.
    EXPECT_EQ(system_double::shownBoxes, Errors({"Value type of \"Misc\" is unknown."}));

    system_double::Reset();
    ParamEntry comment = {};
    ParamEntry unbound = Row("Misc", "FontHeight");
    unbound.setting = nullptr;
    // Unusable arguments give E_FAIL and no box, unlike the E_ABORT with a box that a bad value or
    // kind gives.
    EXPECT_EQ(ApplyValue(nullptr, &line), E_FAIL);
    EXPECT_EQ(ApplyValue(&Row("Misc", "FontHeight"), nullptr), E_FAIL);
    EXPECT_EQ(ApplyValue(&comment, &line), E_FAIL);
    EXPECT_EQ(ApplyValue(&unbound, &line), E_FAIL);
    std::memset(line.value, '1', sizeof line.value);  // no terminator within the field
    EXPECT_EQ(ApplyValue(&Row("Misc", "FontHeight"), &line), E_FAIL);
    EXPECT_TRUE(system_double::shownBoxes.empty());
    // The line's value was "1", so a call that got through would have left 1 here instead of the
    // default 17.
    EXPECT_EQ(settings.FontHeight, 17);
}

}  // namespace
