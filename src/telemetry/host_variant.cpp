// Telling the host's two executables apart and finding its root objects. The
// plugin may be loaded by a program that maps none of these addresses (another
// executable, a new version of the game), so each fixed address is checked
// before it is read; the pointers found there are the host's own and are
// trusted.
#include "telemetry/host_variant.h"

#include "platform/host_memory.h"
#include "platform/result.h"

HostVariant hostVariant = VariantOne;
uint32_t endSceneAddress = 0;
HostPointers hostPointers = {};

namespace {

// In the order detection tries them: the first match wins.
const HostAddresses HostAddressSets[] = {
    // variant    signature  word        endScene  gameFirst gameFallback stage     physics   carInfo
    {VariantOne, 0x47379D, 0x7EAC48A3, 0x40E890, 0x7EAC48, 0x7EA67C, 0x7EABA8, 0x8D5338, 0x165FC68},
    {VariantZero, 0x4756CF, 0x7ECD88A3, 0x40BBE0, 0x7ECD88, 0x7EC7BC, 0x7ECCE8, 0x8C7330, 0x1651C68},
};

// An address the running program does not map reads as 0.
uint32_t ReadFixedWord(uint32_t address) {
    if (!HostRangeReadable(address, sizeof(uint32_t))) return 0;
    return ReadHostWord(address);
}

}  // namespace

const HostAddresses& AddressesOf(HostVariant variant) {
    return variant == VariantZero ? HostAddressSets[1] : HostAddressSets[0];
}

int32_t DetectHostVariant() {
    for (const HostAddresses& candidate : HostAddressSets) {
        if (!HostRangeReadable(candidate.signatureAddress, sizeof(uint32_t))) continue;
        if (ReadHostWord(candidate.signatureAddress) != candidate.signatureWord) continue;
        hostVariant = candidate.variant;
        endSceneAddress = candidate.endScene;
        return 0;
    }
    return E_FAIL;
}

int32_t LookupHostPointers() {
    const HostAddresses& at = AddressesOf(hostVariant);
    hostPointers.stageObject = ReadFixedWord(at.stage);
    hostPointers.gameObject = ReadFixedWord(at.gameFirst);
    if (hostPointers.gameObject == 0) hostPointers.gameObject = ReadFixedWord(at.gameFallback);
    // The physics and car-information pointers keep what an earlier lookup
    // found.
    if (hostPointers.gameObject == 0) return E_FAIL;
    hostPointers.physicsObject = ReadFixedWord(at.physics);
    hostPointers.carInfoObject = ReadFixedWord(at.carInfo);
    return 0;
}

void ResetHostPointers() {
    hostPointers = {};
    hostVariant = VariantOne;
}
