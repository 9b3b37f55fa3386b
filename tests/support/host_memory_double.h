#pragma once
// The test double of the host's memory: a simulated 32-bit address space of
// zero-filled regions that a test maps at chosen addresses and writes words
// into, and a stand-in for either game executable laid out in it.
//
// HostRangeReadable answers from the mapped regions. ReadHostWord of a mapped
// word returns it; a read that touches an unmapped byte returns 0 and is
// counted as a fault, so a test can assert that no unguarded read happened.
// Reads never allocate (the frame's allocation checks run over them); mapping
// does.
#include <cstdint>

#include "telemetry/host_variant.h"

namespace host_memory_double {

// --- The address space -------------------------------------------------------

// Nothing mapped, every counter at 0.
void Reset();

// Maps size zero-filled bytes from address. Bytes that an earlier region
// already maps keep that region's contents.
void Map(uint32_t address, uint32_t size);

// Writes into mapped bytes, little-endian. Writing an unmapped byte is a
// mistake in the test: it is reported on stderr and the program aborts.
void WriteWord(uint32_t address, uint32_t word);
void WriteInt(uint32_t address, int32_t value);
void WriteFloat(uint32_t address, float value);

// What the plugin asked of the double since the last Reset.
extern uint64_t wordReads;    // calls of ReadHostWord
extern uint64_t rangeChecks;  // calls of HostRangeReadable (each a system call in the DLL)
extern uint64_t faults;       // reads that touched an unmapped byte
extern uint32_t firstFault;   // the address of the first such read, when faults > 0

// Sets every counter back to 0, keeping the address space.
void ClearCounters();

// --- The game, as the host lays it out -----------------------------------------

// Each executable's fixed addresses, written down from the host's side.
struct GameAddresses {
    uint32_t signature;
    uint32_t signatureWord;
    uint32_t endScene;
    uint32_t gameFirst;
    uint32_t gameFallback;
    uint32_t stage;
    uint32_t physics;
    uint32_t carInfo;
};
const GameAddresses& GameAddressesOf(HostVariant variant);

// Offsets inside the game's objects.
constexpr uint32_t GameState = 0x728;
constexpr uint32_t Steering = 0x794;
constexpr uint32_t Throttle = 0x798;
constexpr uint32_t Brake = 0x79C;
constexpr uint32_t HandBrake = 0x7A0;
constexpr uint32_t Clutch = 0x7A4;
constexpr uint32_t StageFirstLink = 0x10;    // in the stage object
constexpr uint32_t StageSecondLink = 0x24;   // in the first link
constexpr uint32_t RecordKind = 0x0;         // in the second link
constexpr uint32_t RecordStartOffset = 0x8;
constexpr uint32_t PhysicsLink = 0x105C4;   // in the physics object
constexpr uint32_t LockSlip = 0x690;        // in the physics link
constexpr uint32_t Speed = 0x0C;            // in the car-information object
constexpr uint32_t Revolutions = 0x10;
constexpr uint32_t kWaterTemperature = 0x14;
constexpr uint32_t kBoostPressure = 0x18;
constexpr uint32_t FromStart = 0x20;
constexpr uint32_t ToFinish = 0x28;
constexpr uint32_t StageTime = 0x140;
constexpr uint32_t kGearIndex = 0x170;

// Where PutObjects places the stand-in objects.
constexpr uint32_t kGameObject = 0x20000000;
constexpr uint32_t kStageObject = 0x21000000;
constexpr uint32_t kStageLink = 0x22000000;    // the stage chain's first link
constexpr uint32_t kStageRecord = 0x23000000;  // its second link
constexpr uint32_t kPhysicsObject = 0x24000000;
constexpr uint32_t kPhysicsLinkObject = 0x25000000;
constexpr uint32_t kCarInfoObject = 0x26000000;

// Maps the code word at the variant's signature address and writes its
// signature there.
void PutSignature(HostVariant variant);

// Maps the variant's five fixed pointer words and writes the given values.
void PutFixedPointers(HostVariant variant, uint32_t gameFirst, uint32_t gameFallback, uint32_t stage,
                      uint32_t physics, uint32_t carInfo);

// Maps the seven stand-in objects, zero-filled, with the stage chain's and
// the physics chain's links in place and the stage record of kind 21.
void PutObjects();

// The whole game: PutSignature, PutObjects, and fixed pointers to the
// stand-in objects (the game object at its first choice, fallback 0).
void PutHost(HostVariant variant);

// Field writers on the stand-in objects.
void SetGameState(int32_t gameState);
void SetControls(float steering, float throttle, float brake, float handBrake, float clutch);
void SetStageRecord(int32_t kind, float startOffset);
void SetLockSlip(float lockSlip);

struct CarInfo {
    float speed;             // km/h
    float revolutions;       // revolutions per minute
    float waterTemperature;  // degrees Fahrenheit
    float boostPressure;     // Pa, absolute
    float fromStart;         // metres
    float toFinish;          // metres
    float stageTime;         // seconds; the host may store it negative
    int32_t gearIndex;       // 0 reverse, 1 neutral, 2 first
};
void SetCarInfo(const CarInfo& car);

}  // namespace host_memory_double
