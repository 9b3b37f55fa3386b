#pragma once
// The time texts of the plugin's results page.
#include <cstddef>

// Enough for a sign, minutes of any size a float gives and the rest.
constexpr size_t ResultTimeSize = 32;

// Writes seconds as "[sign]MM:SS:HH" (hundredths after a colon; minutes take
// more digits when needed) into the buffer and returns it. The sign is "-"
// below 0, else "+" when showPlus is set, else nothing.
char* FormatResultTime(char* buffer, size_t size, float seconds, bool showPlus);
