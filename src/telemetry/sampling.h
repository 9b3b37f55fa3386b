#pragma once
// The car's state, sampled from the host's memory once per frame.
#include <cstdint>

// The host's game state codes, as its game object holds them. In a race and
// in a replay the panel can be shown; in 2 and 9 the car is sampled and the
// gauges follow it as in those two, but the panel stays hidden.
enum GameState : int32_t {
    GameRace = 1,
    GameLive2 = 2,
    GameReplay = 8,
    GameLive9 = 9,
};

// A race, a replay, 2 or 9: the gauges show the car's values.
inline bool LiveGameState(int32_t state) {
    return state == GameRace || state == GameLive2 || state == GameReplay || state == GameLive9;
}

// All fields are 0 at load. Only previousStageTime, totalTrip and startOffset
// carry over from one frame to the next.
struct Telemetry {
    int32_t gameState;        // the host's code, a GameState or any other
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
