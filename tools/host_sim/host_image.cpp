/*
 * Lays out in memory what the plugin expects to find in the host: a signature word, root pointers
 * at fixed addresses and the objects they lead to. InstallHostImage picks the address set and
 * links the objects, and WriteCarState then fills in their values as often as needed. The objects
 * themselves are static arrays here; only the words at the fixed addresses lie in the range handed
 * in by the caller.
 */
#include "host_image.h"

#include <cstring>

namespace {

// The fixed addresses of the two executables. Objects are reached through
// the root pointers only, so where they live does not matter.
struct AddressSet {
    // The signature pair tells the variants apart; the other fields are the places of the
    // end-of-scene code and of the root pointers, not of the objects.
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
constexpr AddressSet VariantOneAddresses = {0x47379D, 0x7EAC48A3, 0x40E890, 0x7EAC48, 0x7EA67C, 0x7EABA8, 0x8D5338, 0x165FC68};
constexpr AddressSet VariantZeroAddresses = {0x4756CF, 0x7ECD88A3, 0x40BBE0, 0x7ECD88, 0x7EC7BC, 0x7ECCE8, 0x8C7330, 0x1651C68};

// Offsets inside the host objects.
constexpr uint32_t GameState = 0x728;
constexpr uint32_t Steering = 0x794, Throttle = 0x798, Brake = 0x79C, HandBrake = 0x7A0, Clutch = 0x7A4;
// The start offset is reached in steps: the stage object's word at 0x10 leads to the link, the
// link's word at 0x24 to the record, and the value lies at 0x8 in that.
constexpr uint32_t StageFirstLink = 0x10, StageSecondLink = 0x24, RecordKind = 0x0, RecordStartOffset = 0x8;
constexpr uint32_t PhysicsLink = 0x105C4, LockSlip = 0x690;
constexpr uint32_t Speed = 0x0C, Revolutions = 0x10, Water = 0x14, Boost = 0x18, FromStart = 0x20,
                   ToFinish = 0x28, StageTime = 0x140, Gear = 0x170;

// Each array must reach past its highest offset plus 4 bytes. The physics object's pointer at
// 0x105C4 ends at 0x105C8, within 0x10600.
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
// Holds variant one's set until InstallHostImage chooses, so addresses asked for earlier may be
// the wrong ones.
AddressSet addresses = VariantOneAddresses;
CarState written = {};

// Keeps 32 bits, which hold a whole pointer because the program is a 32-bit one.
uint32_t AddressOf(const void* object) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)); }

// The first test keeps the unsigned subtraction from wrapping for addresses below the start. With
// start 0x1000 and size 0x100, 64 bytes at 0x10C0 just fit, as 0xC0 + 0x40 = 0x100.
bool Covered(uint32_t address, uint32_t bytes) {
    uint32_t start = AddressOf(imageBase);
    return address >= start && address - start + bytes <= imageSize;
}

// Writes straight to an absolute address, so the caller must have checked it with Covered.
void PutWord(uint32_t address, uint32_t value) {
    std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &value, 4);
}

void PutInt(uint8_t* object, uint32_t offset, int32_t value) { std::memcpy(object + offset, &value, 4); }
void PutFloat(uint8_t* object, uint32_t offset, float value) { std::memcpy(object + offset, &value, 4); }
void PutPointer(uint8_t* object, uint32_t offset, const void* target) {
    uint32_t value = AddressOf(target);
    std::memcpy(object + offset, &value, 4);
}

}  // namespace

// Returns false when a needed address lies outside the range, before any word is written to the
// image. Neither uses variant one's addresses but leaves both signature places alone.
bool InstallHostImage(char* base, unsigned size, HostVariantChoice variant, bool gameObjectAtFallback) {
    imageBase = base;
    imageSize = size;
    addresses = variant == HostVariantChoice::Zero ? VariantZeroAddresses : VariantOneAddresses;
    // Both signature places are checked whichever variant is chosen, since a reader telling the
    // variants apart may look at either.
    const uint32_t fixed[] = {VariantOneAddresses.signatureAddress, VariantZeroAddresses.signatureAddress, addresses.endScene,
                              addresses.gameObject,         addresses.gameObjectFallback, addresses.stageObject,
                              addresses.physicsObject,      addresses.carInfoObject};
    for (uint32_t address : fixed) {
        if (!Covered(address, 64)) return false;
    }
    // An executable that is neither carries other code at both places.
    if (variant != HostVariantChoice::Neither) PutWord(addresses.signatureAddress, addresses.signatureWord);

    PutPointer(stageObject, StageFirstLink, stageLink);
    PutPointer(stageLink, StageSecondLink, stageRecord);
    PutPointer(physicsObject, PhysicsLink, physicsLink);
    // Just one of the two game object roots is filled; the other keeps what the image held, so a
    // reader has to try both.
    PutWord(gameObjectAtFallback ? addresses.gameObjectFallback : addresses.gameObject, AddressOf(gameObject));
    PutWord(addresses.stageObject, AddressOf(stageObject));
    PutWord(addresses.physicsObject, AddressOf(physicsObject));
    PutWord(addresses.carInfoObject, AddressOf(carInfoObject));
    return true;
}

// Spreads one state over the four objects that hold values. The writes are separate, so a reader
// should look only after this returns.
void WriteCarState(const CarState& s) {
    written = s;
    PutInt(gameObject, GameState, s.gameState);
    PutFloat(gameObject, Steering, s.steering);
    PutFloat(gameObject, Throttle, s.throttle);
    PutFloat(gameObject, Brake, s.brake);
    PutFloat(gameObject, HandBrake, s.handBrake);
    PutFloat(gameObject, Clutch, s.clutch);
    PutInt(stageRecord, RecordKind, s.stageRecordKind);
    PutFloat(stageRecord, RecordStartOffset, s.startOffset);
    PutFloat(physicsLink, LockSlip, s.lockSlip);
    PutFloat(carInfoObject, Speed, s.speed);
    PutFloat(carInfoObject, Revolutions, s.revolutions);
    PutFloat(carInfoObject, Water, s.waterTemperature);
    PutFloat(carInfoObject, Boost, s.boostPressure);
    PutFloat(carInfoObject, FromStart, s.fromStart);
    PutFloat(carInfoObject, ToFinish, s.toFinish);
    PutFloat(carInfoObject, StageTime, s.stageTime);
    PutInt(carInfoObject, Gear, s.gearIndex);
}

// The state as last passed in, not read back from the objects, so changes made to them by others
// do not show.
const CarState& WrittenCarState() { return written; }

uint32_t EndSceneEntryAddress() { return addresses.endScene; }

void* RenderObject() { return renderObject; }

const char* VariantName(HostVariantChoice variant) {
    switch (variant) {
        case HostVariantChoice::One: return "one";
        case HostVariantChoice::Zero: return "zero";
        default: return "neither";
    }
}
