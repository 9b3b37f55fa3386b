/*
 * Turns the value text of a configuration line into a typed setting. ApplyValue checks its
 * arguments, binds the line, trims and lower-cases a copy of the text and gives it to the parser
 * for the entry's kind; a STRING is taken from the line's own text, which keeps its case. The
 * number parsers walk over blanks, sign and digits and then require the end of the text. The
 * setting is written only after its parser has accepted, since a parser may leave 0 in its output
 * even when it refuses.
 */
#include "config/value_parser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "config/config_messages.h"
#include "config/config_text.h"
#include "config/settings.h"
#include "platform/result.h"

namespace {

// The number rules are written out rather than left to strtoul and strtol,
// whose range follows the width of long: 32 bits in the DLL, 64 natively.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void LowerCase(char* text) {
    for (; *text != '\0'; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

// Matches whole words only, so the text must come trimmed and in lower case; "01" and the empty
// text are refused and leave the output unset.
bool ParseBooleanText(const char* text, int32_t* value) {
    static const char* const TrueWords[] = {"true", "yes", "1"};
    static const char* const FalseWords[] = {"false", "no", "0"};
    for (const char* word : TrueWords)
        if (std::strcmp(text, word) == 0) return *value = 1, true;
    for (const char* word : FalseWords)
        if (std::strcmp(text, word) == 0) return *value = 0, true;
    return false;
}

// Hexadecimal after an optional sign and "0x": '-' gives the two's
// complement, a number past 32 bits gives 0xFFFFFFFF.
bool ParseDwordText(const char* text, uint32_t* value) {
    const char* cursor = text;
    while (IsWhiteSpace(*cursor)) ++cursor;
    bool negative = *cursor == '-';
    if (*cursor == '+' || *cursor == '-') ++cursor;
    // The prefix is skipped only when a hex digit follows it. A bare "0x" is read as the digit 0
    // with an "x" left over, and refused.
    if (cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X') && HexDigit(cursor[2]) >= 0) cursor += 2;
    const char* digits = cursor;
    uint64_t magnitude = 0;
    bool overflow = false;
    for (; HexDigit(*cursor) >= 0; ++cursor) {
        magnitude = magnitude * 16 + static_cast<uint64_t>(HexDigit(*cursor));
        // Clamping at every step keeps the 64-bit product from wrapping however long the text is.
        // The flag is needed besides, because 0xFFFFFFFF itself is a valid number: "-0xffffffff"
        // gives 1, while "-0x100000000" gives 0xFFFFFFFF.
        if (magnitude > 0xFFFFFFFFu) overflow = true, magnitude = 0xFFFFFFFFu;
    }
    // No digits at all: only the empty text stands for a number, 0.
    if (cursor == digits) return *value = 0, text[0] == '\0';
    if (*cursor != '\0') return false;
    uint32_t word = static_cast<uint32_t>(magnitude);
    *value = overflow ? 0xFFFFFFFFu : negative ? 0u - word : word;
    return true;
}

// Decimal with an optional sign. The two values a 32-bit overflow clamps to
// are refused, as if every number beyond them had overflowed.
bool ParseIntegerText(const char* text, int32_t* value) {
    const char* cursor = text;
    while (IsWhiteSpace(*cursor)) ++cursor;
    bool negative = *cursor == '-';
    if (*cursor == '+' || *cursor == '-') ++cursor;
    const char* digits = cursor;
    int64_t magnitude = 0;
    // Past INT32_MAX the sum stops growing but the digits are still consumed, so the product fits
    // 64 bits and the end-of-text test below sees what follows the number.
    for (; IsDigit(*cursor); ++cursor)
        if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (*cursor - '0');
    if (cursor == digits) return *value = 0, text[0] == '\0';
    if (*cursor != '\0') return false;
    // The accepted range is thus -2147483647 to 2147483646.
    if (magnitude >= (negative ? int64_t{2147483648} : int64_t{2147483647})) return false;
    *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// The syntax is checked here and only the conversion is strtod's, so that
// neither "inf", "nan" nor hexadecimal floats get through on any runtime.
bool IsDecimalFraction(const char* text) {
    const char* cursor = text;
    while (IsWhiteSpace(*cursor)) ++cursor;
    if (*cursor == '+' || *cursor == '-') ++cursor;
    // Digits on both sides of the point share one count, so "5." and ".5" pass and "." alone does
    // not.
    int digits = 0;
    for (; IsDigit(*cursor); ++cursor) ++digits;
    if (*cursor == '.')
        for (++cursor; IsDigit(*cursor); ++cursor) ++digits;
    if (digits == 0) return false;
    if (*cursor == 'e' || *cursor == 'E') {
        ++cursor;
        if (*cursor == '+' || *cursor == '-') ++cursor;
        // An exponent mark needs at least one digit: "1e5" passes, "1e" and "1e+" are refused.
        if (!IsDigit(*cursor)) return false;
        while (IsDigit(*cursor)) ++cursor;
    }
    return *cursor == '\0';
}

// The setting must have room for StringSettingSize characters. A value that is empty or all blanks
// is refused before the copy, so the old string stays.
bool StoreText(char* setting, const char* valueText) {
    char text[FieldSize];
    TrimBlanks(text, sizeof text, valueText);
    if (text[0] == '\0') return false;
    CopyText(setting, StringSettingSize, text);
    return true;
}

bool IsValueKind(ParamKind kind) {
    return kind == ParamKind::BOOLEAN || kind == ParamKind::DWORD || kind == ParamKind::FLOAT ||
           kind == ParamKind::INTEGER || kind == ParamKind::STRING;
}

}  // namespace

bool ParseFloatText(const char* text, float* value) {
    if (text[0] == '\0') return *value = 0.0f, true;
    if (!IsDecimalFraction(text)) return false;
    double number = std::strtod(text, nullptr);
    double magnitude = std::fabs(number);
    // Both bounds are exclusive and are tested on the double, before the narrowing: "1e39" is
    // refused instead of becoming an infinity, "1e-40" instead of losing precision as a subnormal.
    if (number != 0.0 && !(magnitude > 1.1754943508222875e-38 && magnitude < 3.4028234663852886e+38)) return false;
    *value = static_cast<float>(number);
    return true;
}

int32_t ApplyValue(ParamEntry* entry, ParamEntry* line) {
    // Arguments.
    if (entry == nullptr || entry->kind == ParamKind::COMMENT || line == nullptr) return E_FAIL;
    // A value field with no terminator within FieldSize is refused before the string functions
    // below read it.
    if (strnlen(entry->value, FieldSize) >= FieldSize || strnlen(line->value, FieldSize) >= FieldSize)
        return E_FAIL;
    if (IsValueKind(entry->kind) && entry->setting == nullptr) return E_FAIL;

    // Bind the line, whatever the outcome.
    line->setting = entry->setting;

    // The working text.
    char text[FieldSize];
    TrimBlanks(text, sizeof text, line->value);
    LowerCase(text);

    // By kind.
    bool accepted = false;
    // Each case casts the setting to the type of its kind, so a table row must pair the kind with
    // a member of that type; nothing here can check it.
    switch (entry->kind) {
        case ParamKind::BOOLEAN: {
            int32_t value;
            accepted = ParseBooleanText(text, &value);
            if (accepted) *static_cast<int32_t*>(entry->setting) = value;
            else ShowConfigError("Invalid BOOLEAN value found.\nParameter : %s\nValue : %s", line->name, text);
            break;
        }
        case ParamKind::DWORD: {
            uint32_t value;
            accepted = ParseDwordText(text, &value);
            if (accepted) *static_cast<uint32_t*>(entry->setting) = value;
            else ShowConfigError("Invalid DWORD value found.\nParameter : %s\nValue : %s", line->name, line->value);
            break;
        }
        case ParamKind::FLOAT: {
            float value;
            accepted = ParseFloatText(text, &value);
            if (accepted) *static_cast<float*>(entry->setting) = value;
            else ShowConfigError("Invalid FLOAT value found.\nParameter : %s\nValue : \"%s\"", line->name, line->value);
            break;
        }
        case ParamKind::INTEGER: {
            int32_t value;
            accepted = ParseIntegerText(text, &value);
            if (accepted) *static_cast<int32_t*>(entry->setting) = value;
            else
                ShowConfigError("Invalid INTEGER value found.\nParameter : %s\nValue : \"%s\"", line->name,
                                line->value);
            break;
        }
        case ParamKind::STRING:
            accepted = StoreText(static_cast<char*>(entry->setting), line->value);
            if (!accepted)
                ShowConfigError("Invalid STRING value found.\nParameter : %s\nValue : \"%s\"", line->name,
                                line->value);
            break;
        default:
            ShowConfigError("Value type of \"%s\" is unknown.", line->name);
            break;
    }
    // A refusal leaves the setting and the entry's text as they were, though the line is already
    // bound. One row may be passed as both entry and line; then there is no text to copy.
    if (!accepted) return E_ABORT;

    // The row's text follows the last value applied.
    if (entry != line) CopyText(entry->value, sizeof entry->value, line->value);
    return 0;
}
