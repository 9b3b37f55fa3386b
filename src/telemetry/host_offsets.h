#pragma once
// Where the sampler finds the car's state inside the host's objects. The same
// offsets hold in both executables. A link is a 32-bit pointer read at the
// offset; every other entry is a 4-byte value.
#include <cstdint>

namespace host_offsets {

// Game object.
constexpr uint32_t GameState = 0x728;  // signed game state code
constexpr uint32_t Steering = 0x794;   // float, as are the other inputs
constexpr uint32_t Throttle = 0x798;
constexpr uint32_t Brake = 0x79C;
constexpr uint32_t HandBrake = 0x7A0;
constexpr uint32_t Clutch = 0x7A4;

// Stage chain: stage object -> first link -> second link, a record.
constexpr uint32_t StageFirstLink = 0x10;
constexpr uint32_t StageSecondLink = 0x24;  // inside the first link
constexpr uint32_t RecordKind = 0x0;        // signed; the offset is only there for kind 21
constexpr uint32_t RecordStartOffset = 0x8;  // float, metres
constexpr int32_t StartOffsetRecordKind = 21;

// Physics chain: physics object -> link.
constexpr uint32_t PhysicsLink = 0x105C4;
constexpr uint32_t LockSlip = 0x690;  // float, inside the link

// Car-information object.
constexpr uint32_t Speed = 0x0C;             // float, km/h
constexpr uint32_t Revolutions = 0x10;       // float, revolutions per minute
constexpr uint32_t WaterTemperature = 0x14;  // float, degrees Fahrenheit
constexpr uint32_t BoostPressure = 0x18;     // float, absolute, Pa
constexpr uint32_t FromStart = 0x20;         // float, metres
constexpr uint32_t ToFinish = 0x28;          // float, metres
constexpr uint32_t StageTime = 0x140;        // float, seconds, may be negative
constexpr uint32_t GearIndex = 0x170;        // signed; 0 is reverse, 1 neutral

}  // namespace host_offsets
