#include "config/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/config_text.h"
#include "config/param_entry.h"
#include "config/value_parser.h"

int32_t IntegerDigits(float x) {
    if (!(x > 1.0f) || !std::isfinite(x)) return 1;
    char digits[64];
    int length = std::snprintf(digits, sizeof digits, "%.0f", std::floor(static_cast<double>(x)));
    return length > 0 ? length : 1;
}

int32_t FractionDigits(float x) {
    if (!std::isfinite(x)) return 1;
    // The fraction, as a float; for a negative value 1 minus its fraction.
    float fraction = x - std::floor(x);
    // Whole numbers keep one decimal.
    if (fraction == 0.0f || x == 0.0f) return 1;
    // Seven significant digits in all, counting the integer digits.
    int32_t magnitude = 0;
    if (x > 0.0f) {
        double logarithm = std::log10(static_cast<double>(x));
        magnitude = static_cast<int32_t>(logarithm >= 0.0 ? std::ceil(logarithm) : std::floor(logarithm));
    }
    int32_t precision = 7 - std::max(magnitude, 0);
    // No room left for fraction digits.
    if (precision <= 0) return 1;
    // The digits up to the last that is not 0.
    char text[32];
    std::snprintf(text, sizeof text, "%#.*f", precision, static_cast<double>(fraction));
    const char* point = std::strchr(text, '.');
    int32_t count = 0;
    for (int32_t i = 1; point != nullptr && point[i] != '\0'; ++i)
        if (point[i] != '0') count = i;
    return std::max(count, 1);
}

namespace {

void PlainText(float value, char* text, size_t size) {
    std::snprintf(text, size, "%#*.*f", IntegerDigits(value), FractionDigits(value), static_cast<double>(value));
}

// How far the text reads back from the value; infinite for a text that does
// not read back at all.
double ReadBackError(const char* text, float value) {
    float read;
    if (!ParseFloatText(text, &read)) return HUGE_VAL;
    return std::fabs(static_cast<double>(read) - static_cast<double>(value));
}

}  // namespace

void FormatFloatValue(float value, const char* currentText, char* text, size_t size) {
    char plain[FieldSize];
    PlainText(value, plain, sizeof plain);

    const char* letter = std::strchr(currentText, 'e');
    if (letter == nullptr) letter = std::strchr(currentText, 'E');
    if (letter != nullptr) {
        // The exponent part is taken before the text is replaced.
        char exponentPart[FieldSize];
        CopyText(exponentPart, sizeof exponentPart, letter);
        long exponent = std::strtol(letter + 1, nullptr, 10);
        exponent = std::min(std::max(exponent, -400L), 400L);
        float mantissa = static_cast<float>(static_cast<double>(value) / std::pow(10.0, static_cast<double>(exponent)));
        char candidate[2 * FieldSize + 64];
        int length = std::snprintf(candidate, sizeof candidate, "%#*.*f%s", IntegerDigits(mantissa),
                                   FractionDigits(mantissa), static_cast<double>(mantissa), exponentPart);
        double error = length > 0 && length < FieldSize ? ReadBackError(candidate, value) : HUGE_VAL;
        if (std::isfinite(error) && error <= ReadBackError(plain, value)) {
            CopyText(text, size, candidate);
            return;
        }
    }
    CopyText(text, size, plain);
}
