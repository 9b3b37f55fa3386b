#include "panel/rounding.h"

#include <cmath>

namespace {

// x is a whole number or not a finite number.
int32_t WholeToInt32(float x) {
    if (!std::isfinite(x)) return 0;
    if (x >= 2147483647.0f) return INT32_MAX;
    if (x <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(x);
}

}  // namespace

int32_t RoundHalfUp(float x) {
    if (!std::isfinite(x)) return 0;
    const float down = std::floor(x);
    // x - floor(x) is exact in binary floating point, so a half is a half.
    return WholeToInt32(x - down < 0.5f ? down : std::ceil(x));
}

int32_t FloorToInt32(float x) { return WholeToInt32(std::floor(x)); }

int32_t CeilToInt32(float x) { return WholeToInt32(std::ceil(x)); }

int32_t ClampToInt32(int64_t x) {
    if (x > INT32_MAX) return INT32_MAX;
    if (x < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(x);
}
