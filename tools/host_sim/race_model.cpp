/*
 * Moves a simulated car along a stage in time steps and reports each step as a CarState.
 * StartStageRun has to set up the StageRun first; StepStageRun then advances its clock, takes the
 * controls from DriverAt, works out speed, revolutions and gear, and adds to the distance. What
 * carries over between steps is in the StageRun, and the controls follow from the clock alone.
 */
#include "race_model.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Countdown = 3.0f;
// Top speed of each gear at the red line, km/h; gear index 0 unused.
constexpr float GearTop[7] = {0, 58, 88, 118, 146, 172, 200};
constexpr float RedLine = 7000.0f;
// The shift points must stay far enough apart to prevent hunting between gears. The widest step,
// first to second at 6700, lands at 6700 * 58 / 88, about 4416, well above the point for shifting
// down.
constexpr float ShiftUpAt = 6700.0f;
constexpr float ShiftDownAt = 3200.0f;
constexpr float Idle = 950.0f;

// Braking zones come round every 9 s of the stage clock; every third one is
// a hairpin taken with the handbrake.
struct Controls {
    float throttle, brake, handBrake, steering;
};

Controls DriverAt(float t) {
    Controls c = {1.0f, 0.0f, 0.0f, 0.0f};
    float phase = std::fmod(t, 9.0f);
    // At 25.5 s the zone is 2 and the phase 7.5, so the car is braking in a hairpin with the
    // handbrake on.
    int zone = static_cast<int>(t / 9.0f);
    c.steering = 0.55f * std::sin(t * 0.6f) + 0.12f * std::sin(t * 2.7f);
    if (phase > 6.8f && phase < 8.0f) {
        c.throttle = 0.0f;
        c.brake = 0.85f;
        if (zone % 3 == 2 && phase > 7.4f) {
            c.handBrake = 1.0f;
            c.steering = -0.9f;
        }
    } else if (phase >= 8.0f) {
        c.throttle = 0.55f;
    }
    return c;
}

}  // namespace

float RoadCurveAt(float distance) {
    return 0.8f * std::sin(distance * 0.004f) * (0.6f + 0.4f * std::sin(distance * 0.0013f));
}

void StartStageRun(StageRun& run, int mapId, int carSlot) {
    run = {};
    run.mapId = mapId;
    run.carSlot = carSlot;
    // Varies with the last digit of the map: 23 gives 4500 m.
    run.length = 4200.0f + 100.0f * (mapId % 10);
    run.startOffset = 12.5f;
    run.clock = -Countdown;
    run.gear = 1;
}

CarState StepStageRun(StageRun& run, float dt, int gameState) {
    CarState s = {};
    s.gameState = gameState;
    s.stageRecordKind = 21;
    s.startOffset = run.startOffset;
    run.clock += dt;
    float t = run.clock;
    float speed = t > 0.0f ? run.speed : 0.0f;

    Controls c = t > 0 ? DriverAt(t) : Controls{0.35f, 0.0f, 0.0f, 0.0f};
    float clutch = 0.0f;
    if (t > 0 && t < 0.8f) clutch = 1.0f - t / 0.8f;  // the launch
    // The clutch stays down and the throttle closed for the whole change, including the step in
    // which the timer runs out.
    if (run.shiftTimer > 0.0f) {
        run.shiftTimer -= dt;
        clutch = 1.0f;
        c.throttle = 0.0f;
    }
    if (t > 0) {
        float pull = c.throttle * (14.0f - 1.5f * run.gear) * (run.shiftTimer > 0 ? 0.0f : 1.0f);
        float drag = 0.8f + speed * speed * 0.00018f;
        float braking = c.brake * 32.0f + c.handBrake * 10.0f;
        // 3.6 turns metres per second into km/h. The clamp stops braking from driving the car
        // backwards.
        speed = std::max(0.0f, speed + (pull - drag - braking) * dt * 3.6f * 0.55f);
    }
    run.speed = speed;
    // Revolutions are proportional to speed within a gear: 44 km/h in second gives 3500.
    float ratio = RedLine / GearTop[run.gear];
    float rpm = t > 0 ? std::max(Idle, speed * ratio) : 3200.0f + 600.0f * std::sin(t * 9.0f);
    if (t > 0 && t < 0.8f) rpm = std::max(rpm, 4200.0f);
    if (run.shiftTimer <= 0.0f && rpm > ShiftUpAt && run.gear < 6) {
        ++run.gear;
        run.shiftTimer = 0.22f;
    } else if (run.shiftTimer <= 0.0f && rpm < ShiftDownAt && run.gear > 1 && c.brake > 0) {
        --run.gear;
        run.shiftTimer = 0.15f;
    }
    if (t > 0) run.distance += speed / 3.6f * dt;
    float done = run.distance / run.length;
    // Zero means not yet passed, so each time is stored once, at the end of the step that crosses
    // the mark.
    if (run.checkpoint1 == 0.0f && done >= 1.0f / 3.0f) run.checkpoint1 = t;
    if (run.checkpoint2 == 0.0f && done >= 2.0f / 3.0f) run.checkpoint2 = t;
    run.curve = RoadCurveAt(run.distance);

    float load = std::clamp((rpm - 2500.0f) / 3500.0f, 0.0f, 1.0f);
    s.steering = c.steering;
    s.throttle = c.throttle;
    s.brake = c.brake;
    s.handBrake = c.handBrake;
    s.clutch = clutch;
    s.lockSlip = (t > 0 && t < 1.5f) ? 1.0f + 0.35f * (1.5f - t) / 1.5f : (c.handBrake > 0 ? 1.18f : 1.0f);
    s.speed = speed;
    s.revolutions = rpm;
    s.waterTemperature = 168.0f + 30.0f * (1.0f - std::exp(-std::max(0.0f, t) / 90.0f));
    s.boostPressure = 101325.0f + c.throttle * load * 138000.0f - (1.0f - c.throttle) * 28000.0f;
    s.fromStart = run.startOffset + run.distance;
    s.toFinish = std::max(0.0f, run.length - run.distance);
    s.stageTime = std::max(0.0f, t);
    // The reported index is one above the run's gear: 1 is neutral and 2 is first.
    s.gearIndex = t > 0 ? run.gear + 1 : 1;  // neutral on the start line
    return s;
}
