#include "panel/rounding.h"

#include <cmath>

namespace {

constexpr float TwoTo31 = 2147483648.0f;

// floor(x) for a finite x inside the 32-bit range, by truncation: the frame
// rounds a dozen values, and this keeps them off the maths library.
int64_t FloorInRange(float x) {
    int64_t whole = static_cast<int64_t>(x);
    if (static_cast<float>(whole) > x) --whole;
    return whole;
}

bool BeyondRange(float x, int32_t* clamped) {
    if (!std::isfinite(x)) {
        *clamped = 0;
        return true;
    }
    if (x >= TwoTo31 || x < -TwoTo31) {
        *clamped = x > 0 ? INT32_MAX : INT32_MIN;
        return true;
    }
    return false;
}

}  // namespace

int32_t RoundHalfUp(float x) {
    int32_t clamped;
    if (BeyondRange(x, &clamped)) return clamped;
    const int64_t down = FloorInRange(x);
    // Both x and floor(x) are floats here (from 2^23 on x is whole), so the
    // fraction is exact and a half is a half.
    const float fraction = x - static_cast<float>(down);
    return ClampToInt32(fraction < 0.5f ? down : down + 1);
}

int32_t FloorToInt32(float x) {
    int32_t clamped;
    if (BeyondRange(x, &clamped)) return clamped;
    return ClampToInt32(FloorInRange(x));
}

int32_t CeilToInt32(float x) {
    int32_t clamped;
    if (BeyondRange(x, &clamped)) return clamped;
    return ClampToInt32(-FloorInRange(-x));
}

int32_t ClampToInt32(int64_t x) {
    if (x > INT32_MAX) return INT32_MAX;
    if (x < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(x);
}
