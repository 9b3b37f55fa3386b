#pragma once
// The car's state, sampled from the host's memory once per frame.
#include <cstdint>

// All fields are 0 at load. Only previousStageTime, totalTrip and startOffset
// carry over from one frame to the next.
struct Telemetry {
    int32_t gameState;        // host's code: 1 race, 8 replay, 2 and 9 still live
    float stageTime;          // seconds, sign dropped
    float previousStageTime;  // stageTime of the previous sample
    float speed;              // km/h
    float revolutions;        // revolutions per minute
    int32_t gear;             // -1 reverse, 0 neutral
    float waterTemperature;   // degrees Fahrenheit
    float boostPressure;      // Pa, absolute
    float fromStartRaw;       // metres
    float startOffset;        // metres, refreshed in races and replays only
    float toFinish;           // metres
    float totalTrip;          // metres, integrated from speed and time
    float steering;
    float throttle;
    float brake;
    float handBrake;
    float clutch;
    float lockSlipRaw;
};

extern Telemetry telemetry;

// 0, or E_FAIL when the host's root objects are not all known; then the
// record keeps the previous frame's values.
int32_t SampleTelemetry();
// Clears every field but gameState, and every gauge slot's value.
void ResetTelemetry();
