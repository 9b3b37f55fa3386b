#pragma once
// The car's state, sampled from the host's memory once per frame.
#include <cstdint>

struct Telemetry {
    int32_t gameState;
    float stageTime;
    float previousStageTime;
    float speed;
    float revolutions;
    int32_t gear;
    float waterTemperature;
    float boostPressure;
    float fromStartRaw;
    float startOffset;
    float toFinish;
    float totalTrip;
    float steering;
    float throttle;
    float brake;
    float handBrake;
    float clutch;
    float lockSlipRaw;
};

extern Telemetry telemetry;

int32_t SampleTelemetry();
void ResetTelemetry();
