#include "panel/readout_format.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "panel/gauge_records.h"

namespace {

// Writes into a gauge field, dropping what does not fit.
struct FieldWriter {
    char* at;
    char* const last;  // the place of the terminating zero at the latest

    void Put(char c) {
        if (at < last) *at++ = c;
    }
    void PutText(const char* text) {
        while (*text) Put(*text++);
    }
    // The sign and the decimal digits of magnitude, widened to width with
    // blanks before the sign or, when zeroPadded, zeros after it.
    void PutNumber(bool negative, uint64_t magnitude, int width, bool zeroPadded) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        int length = count + (negative ? 1 : 0);
        if (!zeroPadded)
            for (; length < width; ++length) Put(' ');
        if (negative) Put('-');
        if (zeroPadded)
            for (; length < width; ++length) Put('0');
        while (count > 0) Put(digits[--count]);
    }
};

// "%#.1f" of a float's value. Ten times a float is exact in a double, so
// rounding that product to an integer, ties to even, rounds the decimal
// expansion as printf does.
bool PutOneDecimal(FieldWriter& out, double value) {
    const double tenths = value * 10.0;
    if (!std::isfinite(tenths) || std::fabs(tenths) >= 1e18) return false;
    const double rounded = std::nearbyint(std::fabs(tenths));
    const uint64_t whole = static_cast<uint64_t>(rounded);
    out.PutNumber(std::signbit(value), whole / 10, 0, false);
    out.Put('.');
    out.Put(static_cast<char>('0' + whole % 10));
    return true;
}

}  // namespace

void FormatReadout(char* field, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FieldWriter out{field, field + GaugeTextSize - 1};
    for (const char* at = format; *at; ++at) {
        if (*at != '%') {
            out.Put(*at);
            continue;
        }
        ++at;
        if (at[0] == '#' && at[1] == '.' && at[2] == '1' && at[3] == 'f') {
            at += 3;
            const double value = va_arg(arguments, double);
            if (!PutOneDecimal(out, value)) {
                // Infinities, NaNs and absurd distances: printf's own text.
                char text[GaugeTextSize];
                std::snprintf(text, sizeof text, "%#.1f", value);
                out.PutText(text);
            }
            continue;
        }
        const bool zeroPadded = *at == '0';
        if (zeroPadded) ++at;
        int width = 0;
        while (*at >= '0' && *at <= '9') width = width * 10 + (*at++ - '0');
        if (*at == 'd') {
            const int64_t value = va_arg(arguments, int);
            out.PutNumber(value < 0, static_cast<uint64_t>(value < 0 ? -value : value), width, zeroPadded);
        } else if (*at == 's') {
            out.PutText(va_arg(arguments, const char*));
        } else {
            break;  // not a conversion the readouts use
        }
    }
    *out.at = '\0';
    va_end(arguments);
}
