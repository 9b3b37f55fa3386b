#pragma once
// Turning the panel's float quantities into the integers that the texts and
// the text boxes need, without undefined conversions: a value that is not a
// finite number gives 0, one beyond the 32-bit range the nearest end of it.
#include <cstdint>

// floor(x) when x - floor(x) is below 0.5, else ceil(x); halves go up also
// for negative x (-2.5 gives -2).
int32_t RoundHalfUp(float x);

int32_t FloorToInt32(float x);
int32_t CeilToInt32(float x);

// A sum or difference of two 32-bit integers, kept in range.
int32_t ClampToInt32(int64_t x);
