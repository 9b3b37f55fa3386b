// The readouts' own formatter must give snprintf's text byte for byte, cut to
// the field, for every value a slot can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "panel/gauge_records.h"
#include "panel/readout_format.h"

namespace {

// The empty unit leaves the number at the very end of the text, and the long one takes up the most
// room in the field, so numbers of many digits are also tried with the least space left for them.
const char* const kUnits[] = {"", " m", " km/h", " rpm", " %", " kPa", " a much longer unit"};

// Copies the bit pattern instead of converting the number: 0x7FC00000 gives a NaN, not
// 2143289344.0. Reading the integer through a float pointer would break the aliasing rules.
float FloatOfBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ExpectIntegerReadout(const char* format, int value, const char* unit) {
    char expected[GaugeTextSize];
    char actual[GaugeTextSize];
    std::snprintf(expected, sizeof expected, format, value, unit);
    // Without the fill, a terminator or character that FormatReadout failed to write could be
    // hidden by zeros already on the stack.
    std::memset(actual, 'x', sizeof actual);
    FormatReadout(actual, format, value, unit);
    ASSERT_STREQ(actual, expected) << format << " of " << value;
}

// Both calls get the value widened to double, which is exact, so they format the same number. A
// failure prints it in hexadecimal, because a rounded decimal could hide which float it was.
void ExpectMetresReadout(float value, const char* unit) {
    char expected[GaugeTextSize];
    char actual[GaugeTextSize];
    std::snprintf(expected, sizeof expected, "%#.1f%s", static_cast<double>(value), unit);
    FormatReadout(actual, "%#.1f%s", static_cast<double>(value), unit);
    ASSERT_STREQ(actual, expected) << std::hexfloat << value;
}

TEST(ReadoutFormat, IntegersMatchSnprintf) {
    // The values step across each field width: 999 is padded in "%4d", 1000 fills it, and -1000
    // overflows it to five characters. The smallest int has no positive counterpart, so negating
    // it as an int would overflow.
    const int values[] = {0, 1, -1, 9, 10, 99, 100, 999, 1000, -999, -1000, 12345, -12345,
                          std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const char* format : {"%4d%s", "%3d%s ", "%1d", "%d%s"})
        for (int value : values)
            for (const char* unit : kUnits) ExpectIntegerReadout(format, value, unit);
}

// A width is a minimum, never a cut: 5 minutes print as "05", 100 keep all three digits, and -3
// fills its two places with the sign and digit. 7 milliseconds print as "007".
TEST(ReadoutFormat, ZeroPaddedFieldsMatchSnprintf) {
    for (int minutes : {0, 5, 59, 99, 100, -3})
        for (int milliseconds : {0, 7, 70, 457, 999}) {
            char expected[GaugeTextSize];
            char actual[GaugeTextSize];
            std::snprintf(expected, sizeof expected, "Time  %02d:%02d.%03d", minutes, 7, milliseconds);
            FormatReadout(actual, "Time  %02d:%02d.%03d", minutes, 7, milliseconds);
            ASSERT_STREQ(actual, expected);
        }
}

TEST(ReadoutFormat, OneDecimalMatchesSnprintfForChosenValues) {
    // 0.25 and 1.25 are exact ties in binary, while 0.35f is stored just below 0.35 and so gives
    // 0.3. -0.04 rounds to zero but keeps its sign, as "-0.0".
    const float values[] = {0.0f, -0.0f, 0.05f, 0.25f, 0.35f, -0.04f, 0.95f, 1.25f, 2.5f, 9.95f,
                            1234.56f, 89999.95f, 90000.0f, -15.75f, 1e9f, 1.5e17f, 3e38f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
    for (float value : values)
        for (const char* unit : kUnits) ExpectMetresReadout(value, unit);
}

TEST(ReadoutFormat, OneDecimalMatchesSnprintfForAnyFloat) {
    // The fixed seed repeats the same sequence on each run, so a failing value comes back. Raw
    // 32-bit patterns also reach NaNs, infinities and denormals.
    std::mt19937 random(20261218);
    for (int i = 0; i < 200000; ++i) ExpectMetresReadout(FloatOfBits(random()), " m");
    // Distances a stage really has, where ties and near-ties are common.
    std::uniform_real_distribution<float> metres(-100.0f, 100000.0f);
    for (int i = 0; i < 200000; ++i) ExpectMetresReadout(metres(random), " m");
}

}  // namespace
