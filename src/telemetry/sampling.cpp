// The car's state, read from the host's memory on every frame. The host's
// pointers are read without checks here: the frame makes no system call, and
// the plugin relies on the host keeping its objects in place while it draws.
#include "telemetry/sampling.h"

#include <cmath>
#include <cstring>

#include "panel/gauge_records.h"
#include "platform/host_memory.h"
#include "platform/result.h"
#include "telemetry/host_offsets.h"
#include "telemetry/host_variant.h"
#include "telemetry/unit_constants.h"

Telemetry telemetry = {};

namespace {

namespace at = host_offsets;

int32_t ReadHostInt(uint32_t address) { return static_cast<int32_t>(ReadHostWord(address)); }

float ReadHostFloat(uint32_t address) {
    const uint32_t word = ReadHostWord(address);
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

bool RootObjectsKnown() {
    return hostPointers.gameObject != 0 && hostPointers.physicsObject != 0 && hostPointers.carInfoObject != 0;
}

// A zero link is never read through; startOffset then keeps its last value.
void SampleStageChain() {
    const uint32_t first = ReadHostWord(hostPointers.stageObject + at::StageFirstLink);
    if (first == 0) return;
    const uint32_t record = ReadHostWord(first + at::StageSecondLink);
    if (record == 0) return;
    if (ReadHostInt(record + at::RecordKind) == at::StartOffsetRecordKind) {
        telemetry.startOffset = ReadHostFloat(record + at::RecordStartOffset);
    } else {
        telemetry.startOffset = 0.0f;
    }
}

void SamplePhysicsChain() {
    const uint32_t link = ReadHostWord(hostPointers.physicsObject + at::PhysicsLink);
    if (link == 0) return;
    telemetry.lockSlipRaw = ReadHostFloat(link + at::LockSlip);
}

// The host offers no distance, so it is integrated from speed over the stage
// clock. The step is a single-precision product; the sum is formed in double
// and rounded once into the stored float.
void IntegrateTrip() {
    // A clock that starts from 0 begins a new run.
    if (telemetry.previousStageTime == 0.0f && telemetry.stageTime != 0.0f) {
        telemetry.totalTrip = 0.0f;
        return;
    }
    const float step = (telemetry.stageTime - telemetry.previousStageTime) * telemetry.speed *
                       unit_constants::KphToMetresPerSecond;
    telemetry.totalTrip = static_cast<float>(static_cast<double>(telemetry.totalTrip) + static_cast<double>(step));
}

}  // namespace

int32_t SampleTelemetry() {
    // Find the root objects, looked up again while one is missing.
    if (!RootObjectsKnown()) {
        if (Failed(LookupHostPointers())) return E_FAIL;
        if (!RootObjectsKnown()) return E_FAIL;
    }

    // Game state and the driver's inputs.
    const uint32_t game = hostPointers.gameObject;
    telemetry.gameState = ReadHostInt(game + at::GameState);
    telemetry.steering = ReadHostFloat(game + at::Steering);
    telemetry.throttle = ReadHostFloat(game + at::Throttle);
    telemetry.brake = ReadHostFloat(game + at::Brake);
    telemetry.handBrake = ReadHostFloat(game + at::HandBrake);
    telemetry.clutch = ReadHostFloat(game + at::Clutch);

    // The start offset, followed only in races and replays.
    if (telemetry.gameState == GameRace || telemetry.gameState == GameReplay) {
        if (hostPointers.stageObject == 0) {
            // That lookup may have found the other roots gone, which is
            // what its result says and what is checked next; the rest of
            // the record then keeps the previous frame's values.
            LookupHostPointers();
            if (!RootObjectsKnown()) return E_FAIL;
        } else {
            SampleStageChain();
        }
    }

    // Lock and slip.
    SamplePhysicsChain();

    // The car's gauges.
    const uint32_t car = hostPointers.carInfoObject;
    telemetry.speed = ReadHostFloat(car + at::Speed);
    telemetry.revolutions = ReadHostFloat(car + at::Revolutions);
    telemetry.waterTemperature = ReadHostFloat(car + at::WaterTemperature);
    telemetry.boostPressure = ReadHostFloat(car + at::BoostPressure);
    telemetry.fromStartRaw = ReadHostFloat(car + at::FromStart);
    telemetry.toFinish = ReadHostFloat(car + at::ToFinish);

    // The stage clock; the host may store it negative.
    telemetry.previousStageTime = telemetry.stageTime;
    telemetry.stageTime = std::fabs(ReadHostFloat(car + at::StageTime));

    // Distance, from the clock's step.
    IntegrateTrip();

    // Gear: the host counts reverse as gear index 0. Unsigned, so that no index
    // the host holds overflows.
    telemetry.gear = static_cast<int32_t>(ReadHostWord(car + at::GearIndex) - 1u);
    return 0;
}

void ResetTelemetry() {
    const int32_t gameState = telemetry.gameState;
    telemetry = {};
    telemetry.gameState = gameState;
    for (GaugeSlot& slot : GaugeSlots) slot.value = 0.0f;
}
