/*
 * Simulates a 32-bit address space as a list of byte regions and answers the host's memory reads
 * from it. Map adds a region, the Write functions fill mapped bytes, and HostRangeReadable and
 * ReadHostWord find their bytes through RegionOf, the same look-up the writes use, counting each
 * call. The Put functions lay out a game in that space; the Set functions then change fields of
 * its objects, so PutObjects or PutHost must come first or the write aborts. Regions and counters
 * are globals that last until Reset.
 */
#include "support/host_memory_double.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host_memory.h"

namespace host_memory_double {

uint64_t wordReads = 0;
uint64_t rangeChecks = 0;
uint64_t faults = 0;
uint32_t firstFault = 0;

namespace {

struct Region {
    uint64_t base;
    std::vector<uint8_t> bytes;
    // One past the last byte. It is 64 bits wide so that a region reaching the top of the address
    // space ends at 0x100000000 instead of wrapping to 0.
    uint64_t end() const { return base + bytes.size(); }
};

// Earlier regions win where two overlap.
std::vector<Region> regions;

// The result points into the vector, so a later Map or Reset can leave it dangling; look it up
// anew for each access.
const Region* RegionOf(uint64_t address) {
    for (const Region& region : regions) {
        if (address >= region.base && address < region.end()) return &region;
    }
    return nullptr;
}

uint8_t* MappedByte(uint64_t address) {
    Region* region = const_cast<Region*>(RegionOf(address));
    return region ? &region->bytes[address - region->base] : nullptr;
}

// GameAddressesOf picks a row by its position, and the values follow the order of the fields in
// GameAddresses, so both orders must be kept.
const GameAddresses kGameAddresses[] = {
    // VariantZero
    {0x4756CF, 0x7ECD88A3, 0x40BBE0, 0x7ECD88, 0x7EC7BC, 0x7ECCE8, 0x8C7330, 0x1651C68},
    // VariantOne
    {0x47379D, 0x7EAC48A3, 0x40E890, 0x7EAC48, 0x7EA67C, 0x7EABA8, 0x8D5338, 0x165FC68},
};

}  // namespace

void Reset() {
    regions.clear();
    ClearCounters();
}

void ClearCounters() {
    wordReads = 0;
    rangeChecks = 0;
    faults = 0;
    firstFault = 0;
}

void Map(uint32_t address, uint32_t size) { regions.push_back({address, std::vector<uint8_t>(size, 0)}); }

void WriteWord(uint32_t address, uint32_t word) {
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11. Each byte has its own look-up, so a
    // word may span two adjoining regions, and the 64-bit sum keeps a word at the top of the space
    // from wrapping round to address 0.
    for (uint32_t i = 0; i < 4; ++i) {
        uint8_t* byte = MappedByte(static_cast<uint64_t>(address) + i);
        if (!byte) {
            std::fprintf(stderr, "host_memory_double: write of unmapped byte 0x%08X\n", address + i);
            std::abort();
        }
        *byte = static_cast<uint8_t>(word >> (8 * i));
    }
}

void WriteInt(uint32_t address, int32_t value) { WriteWord(address, static_cast<uint32_t>(value)); }

void WriteFloat(uint32_t address, float value) {
    uint32_t word;
    // Copies the bit pattern without converting the value: 1.0f is written as 0x3F800000.
    std::memcpy(&word, &value, sizeof word);
    WriteWord(address, word);
}

const GameAddresses& GameAddressesOf(HostVariant variant) {
    return variant == VariantZero ? kGameAddresses[0] : kGameAddresses[1];
}

void PutSignature(HostVariant variant) {
    const GameAddresses& at = GameAddressesOf(variant);
    Map(at.signature, 4);
    WriteWord(at.signature, at.signatureWord);
}

void PutFixedPointers(HostVariant variant, uint32_t gameFirst, uint32_t gameFallback, uint32_t stage,
                      uint32_t physics, uint32_t carInfo) {
    const GameAddresses& at = GameAddressesOf(variant);
    const uint32_t words[][2] = {
        {at.gameFirst, gameFirst}, {at.gameFallback, gameFallback}, {at.stage, stage},
        {at.physics, physics},     {at.carInfo, carInfo},
    };
    // Mapping the same word again is harmless: the older region still answers for it, and the
    // write lands there too, so the latest pointer is the one read back.
    for (const auto& word : words) {
        Map(word[0], 4);
        WriteWord(word[0], word[1]);
    }
}

void PutObjects() {
    // Each object is mapped just up to the end of the last field used in it: here 0x7A4 + 4 =
    // 0x7A8 bytes. A field added at a higher offset needs a larger size here, or its write aborts.
    Map(kGameObject, Clutch + 4);
    Map(kStageObject, StageFirstLink + 4);
    Map(kStageLink, StageSecondLink + 4);
    Map(kStageRecord, RecordStartOffset + 4);
    Map(kPhysicsObject, PhysicsLink + 4);
    Map(kPhysicsLinkObject, LockSlip + 4);
    Map(kCarInfoObject, kGearIndex + 4);
    // The chain is followed by address: the word at 0x21000010 holds 0x22000000, and the word at
    // 0x22000024 holds 0x23000000, the stage record.
    WriteWord(kStageObject + StageFirstLink, kStageLink);
    WriteWord(kStageLink + StageSecondLink, kStageRecord);
    WriteInt(kStageRecord + RecordKind, 21);
    WriteWord(kPhysicsObject + PhysicsLink, kPhysicsLinkObject);
}

// A second call without a Reset does not zero the objects again, because the older regions keep
// precedence; only the words written here are renewed, and controls or car values set before
// remain.
void PutHost(HostVariant variant) {
    PutSignature(variant);
    PutObjects();
    PutFixedPointers(variant, kGameObject, 0, kStageObject, kPhysicsObject, kCarInfoObject);
}

void SetGameState(int32_t gameState) { WriteInt(kGameObject + GameState, gameState); }

void SetControls(float steering, float throttle, float brake, float handBrake, float clutch) {
    WriteFloat(kGameObject + Steering, steering);
    WriteFloat(kGameObject + Throttle, throttle);
    WriteFloat(kGameObject + Brake, brake);
    WriteFloat(kGameObject + HandBrake, handBrake);
    WriteFloat(kGameObject + Clutch, clutch);
}

void SetStageRecord(int32_t kind, float startOffset) {
    WriteInt(kStageRecord + RecordKind, kind);
    WriteFloat(kStageRecord + RecordStartOffset, startOffset);
}

void SetLockSlip(float lockSlip) { WriteFloat(kPhysicsLinkObject + LockSlip, lockSlip); }

void SetCarInfo(const CarInfo& car) {
    WriteFloat(kCarInfoObject + Speed, car.speed);
    WriteFloat(kCarInfoObject + Revolutions, car.revolutions);
    WriteFloat(kCarInfoObject + kWaterTemperature, car.waterTemperature);
    WriteFloat(kCarInfoObject + kBoostPressure, car.boostPressure);
    WriteFloat(kCarInfoObject + FromStart, car.fromStart);
    WriteFloat(kCarInfoObject + ToFinish, car.toFinish);
    WriteFloat(kCarInfoObject + StageTime, car.stageTime);
    WriteInt(kCarInfoObject + kGearIndex, car.gearIndex);
}

}  // namespace host_memory_double

using namespace host_memory_double;

bool HostRangeReadable(uint32_t address, uint32_t size) {
    ++rangeChecks;
    uint64_t at = address;
    const uint64_t end = at + size;
    // Hops from region to region, so a range may span several that adjoin. With 16-byte regions at
    // 0x1000 and 0x1010, a check of 16 bytes from 0x1008 moves to 0x1010, then to 0x1020, past the
    // end at 0x1018. A size of 0 is readable anywhere.
    while (at < end) {
        const Region* region = RegionOf(at);
        if (!region) return false;
        at = region->end();
    }
    return true;
}

uint32_t ReadHostWord(uint32_t address) {
    ++wordReads;
    uint32_t word = 0;
    // Most words lie inside one region: one look-up and a copy. A word that
    // straddles two regions is gathered byte by byte.
    const Region* region = RegionOf(address);
    if (region && address + uint64_t{4} <= region->end()) {
        std::memcpy(&word, &region->bytes[address - region->base], sizeof word);
        return word;
    }
    for (uint32_t i = 0; i < 4; ++i) {
        const uint8_t* byte = MappedByte(static_cast<uint64_t>(address) + i);
        if (!byte) {
            // A read counts as one fault however many of its bytes are unmapped, and firstFault is
            // the word's address, not that of the missing byte. Bytes gathered so far are dropped.
            if (faults++ == 0) firstFault = address;
            return 0;
        }
        word |= static_cast<uint32_t>(*byte) << (8 * i);
    }
    return word;
}
