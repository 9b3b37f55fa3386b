#pragma once
// The text form in which FLOAT settings are written: fixed-point, at most
// about seven significant digits, trailing zeros dropped but one decimal kept.
#include <cstddef>
#include <cstdint>

// Digits of the integer part, at least 1 (1 for every value of 1 or less).
int32_t IntegerDigits(float x);

// Fraction digits the value is written with, from 1 to 7.
int32_t FractionDigits(float x);

// The value's text in the form of the row's current text: when that text has
// an exponent ("150.0e3"), the same exponent with a new mantissa
// ("200.0e3" for 200000), else plain ("1.25"). An exponent that cannot carry
// the value (a mantissa lost to rounding, a text whose 'e' is no exponent)
// gives the plain form, which always reads back nearer the value.
void FormatFloatValue(float value, const char* currentText, char* text, size_t size);
