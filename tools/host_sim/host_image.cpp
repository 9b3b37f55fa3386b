/*
 * Builds the memory a plugin expects to find in the game: a signature word and root pointers at
 * fixed addresses, leading to objects kept in static buffers here. InstallHostImage picks one
 * address set, checks that the shell's image covers it and links the objects together.
 * WriteCarState then fills in the values and can be repeated, since it leaves the links alone. A
 * reader gets to the start offset, for example, from the stage root through stageLink to
 * stageRecord.
 */
#include "host_image.h"

#include <cstring>

namespace {

// The fixed addresses of the two executables. Objects are reached through
// the root pointers only, so where they live does not matter.
struct AddressSet {
    uint32_t signatureAddress;
    uint32_t signatureWord;
    uint32_t endScene;
    uint32_t gameObject;
    uint32_t gameObjectFallback;
    uint32_t stageObject;
    uint32_t physicsObject;
    uint32_t carInfoObject;
};

//                                  signature at  word        end scene  game      fallback  stage     physics   car info
constexpr AddressSet kVariantOne = {0x47379D, 0x7EAC48A3, 0x40E890, 0x7EAC48, 0x7EA67C, 0x7EABA8, 0x8D5338, 0x165FC68};
constexpr AddressSet kVariantZero = {0x4756CF, 0x7ECD88A3, 0x40BBE0, 0x7ECD88, 0x7EC7BC, 0x7ECCE8, 0x8C7330, 0x1651C68};

// Offsets inside the host objects.
constexpr uint32_t kGameState = 0x728;
constexpr uint32_t kSteering = 0x794, kThrottle = 0x798, kBrake = 0x79C, kHandBrake = 0x7A0, kClutch = 0x7A4;
constexpr uint32_t kStageFirstLink = 0x10, kStageSecondLink = 0x24, kRecordKind = 0x0, kRecordStartOffset = 0x8;
constexpr uint32_t kPhysicsLink = 0x105C4, kLockSlip = 0x690;
constexpr uint32_t kSpeed = 0x0C, kRevolutions = 0x10, kWater = 0x14, kBoost = 0x18, kFromStart = 0x20,
                   kToFinish = 0x28, kStageTime = 0x140, kGear = 0x170;

// Each buffer must reach past the last offset used in it: kClutch ends at 0x7A8 here, and the link
// in physicsObject ends at 0x105C8 of 0x10600. A new offset beyond the end needs a larger buffer.
alignas(16) uint8_t gameObject[0x800];
alignas(16) uint8_t stageObject[0x40];
alignas(16) uint8_t stageLink[0x40];
alignas(16) uint8_t stageRecord[0x20];
alignas(16) uint8_t physicsObject[0x10600];
alignas(16) uint8_t physicsLink[0x700];
alignas(16) uint8_t carInfoObject[0x200];
// The object whose end-of-scene member the host calls each frame; the
// plugin's frame hook is handed the address 244 bytes into it.
alignas(16) uint8_t renderObject[0x400];

char* imageBase = nullptr;
unsigned imageSize = 0;
// Holds variant one's addresses until InstallHostImage chooses.
AddressSet addresses = kVariantOne;
CarState written = {};

// Pointers are kept as four bytes, as the image stores them, so this holds only in a 32-bit
// process.
uint32_t AddressOf(const void* object) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)); }

bool Covered(uint32_t address, uint32_t bytes) {
    uint32_t start = AddressOf(imageBase);
    // The lower bound is tested first because the unsigned subtraction would wrap for an address
    // below the start. With a base of 0x400000, 64 bytes at 0x1651C68 need a size of at least
    // 0x1251CA8.
    return address >= start && address - start + bytes <= imageSize;
}

void PutWord(uint32_t address, uint32_t value) {
    // Copied bytewise because the address may be unaligned, as both signature addresses are.
    std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &value, 4);
}

void PutInt(uint8_t* object, uint32_t offset, int32_t value) { std::memcpy(object + offset, &value, 4); }
void PutFloat(uint8_t* object, uint32_t offset, float value) { std::memcpy(object + offset, &value, 4); }
void PutPointer(uint8_t* object, uint32_t offset, const void* target) {
    uint32_t value = AddressOf(target);
    std::memcpy(object + offset, &value, 4);
}

}  // namespace

// The base and size must be stored before the checks, since Covered reads them. Neither takes
// variant one's addresses for the roots and the end-of-scene entry, but gets no signature word.
bool InstallHostImage(char* base, unsigned size, HostVariantChoice variant, bool gameObjectAtFallback) {
    imageBase = base;
    imageSize = size;
    addresses = variant == HostVariantChoice::Zero ? kVariantZero : kVariantOne;
    // Both signature places are checked whatever the variant, as a reader may probe either one.
    const uint32_t fixed[] = {kVariantOne.signatureAddress, kVariantZero.signatureAddress, addresses.endScene,
                              addresses.gameObject,         addresses.gameObjectFallback, addresses.stageObject,
                              addresses.physicsObject,      addresses.carInfoObject};
    // All checks come before the first write, so a false return leaves the image unchanged.
    for (uint32_t address : fixed) {
        if (!Covered(address, 64)) return false;
    }
    // An executable that is neither carries other code at both places.
    if (variant != HostVariantChoice::Neither) PutWord(addresses.signatureAddress, addresses.signatureWord);

    PutPointer(stageObject, kStageFirstLink, stageLink);
    PutPointer(stageLink, kStageSecondLink, stageRecord);
    PutPointer(physicsObject, kPhysicsLink, physicsLink);
    // Only one of the two places gets the pointer; the other is left as it was, so a reader has to
    // try both.
    PutWord(gameObjectAtFallback ? addresses.gameObjectFallback : addresses.gameObject, AddressOf(gameObject));
    PutWord(addresses.stageObject, AddressOf(stageObject));
    PutWord(addresses.physicsObject, AddressOf(physicsObject));
    PutWord(addresses.carInfoObject, AddressOf(carInfoObject));
    return true;
}

// Values go in as given, without range checks or unit conversion. The order against
// InstallHostImage is free, but the objects can be reached from the roots only after it.
void WriteCarState(const CarState& s) {
    written = s;
    PutInt(gameObject, kGameState, s.gameState);
    PutFloat(gameObject, kSteering, s.steering);
    PutFloat(gameObject, kThrottle, s.throttle);
    PutFloat(gameObject, kBrake, s.brake);
    PutFloat(gameObject, kHandBrake, s.handBrake);
    PutFloat(gameObject, kClutch, s.clutch);
    PutInt(stageRecord, kRecordKind, s.stageRecordKind);
    PutFloat(stageRecord, kRecordStartOffset, s.startOffset);
    PutFloat(physicsLink, kLockSlip, s.lockSlip);
    PutFloat(carInfoObject, kSpeed, s.speed);
    PutFloat(carInfoObject, kRevolutions, s.revolutions);
    PutFloat(carInfoObject, kWater, s.waterTemperature);
    PutFloat(carInfoObject, kBoost, s.boostPressure);
    PutFloat(carInfoObject, kFromStart, s.fromStart);
    PutFloat(carInfoObject, kToFinish, s.toFinish);
    PutFloat(carInfoObject, kStageTime, s.stageTime);
    PutInt(carInfoObject, kGear, s.gearIndex);
}

// All zeros before the first write; the reference shows later writes too, so copy it to keep a
// moment's values.
const CarState& WrittenCarState() { return written; }

// Meaningful once InstallHostImage has succeeded, which also confirms 64 covered bytes there for
// the entry's code.
uint32_t EndSceneEntryAddress() { return addresses.endScene; }

void* RenderObject() { return renderObject; }

const char* VariantName(HostVariantChoice variant) {
    switch (variant) {
        case HostVariantChoice::One: return "one";
        case HostVariantChoice::Zero: return "zero";
        default: return "neither";
    }
}
