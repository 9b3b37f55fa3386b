#pragma once
// Which host executable runs, its fixed addresses, and the host's four root
// objects.
#include <cstdint>

// Named by the signature that identifies each executable.
enum HostVariant : int32_t {
    VariantZero = 0,
    VariantOne = 1,
};

// Values found at the fixed addresses, not the addresses themselves; 0 until
// looked up.
struct HostPointers {
    uint32_t gameObject;
    uint32_t stageObject;
    uint32_t physicsObject;
    uint32_t carInfoObject;
};

// The fixed addresses of one executable.
struct HostAddresses {
    HostVariant variant;
    uint32_t signatureAddress;
    uint32_t signatureWord;  // 0xA3 (store EAX) and the low bytes of gameFirst
    uint32_t endScene;       // entry of the host's TNWEndScene
    uint32_t gameFirst;      // pointer to the game object
    uint32_t gameFallback;   // read when gameFirst holds 0
    uint32_t stage;
    uint32_t physics;
    uint32_t carInfo;
};

extern HostVariant hostVariant;
extern uint32_t endSceneAddress;  // entry of the host's TNWEndScene
extern HostPointers hostPointers;

// The address set of a variant.
const HostAddresses& AddressesOf(HostVariant variant);

// 0 and the variant set when one executable's signature is found, E_FAIL with
// nothing changed when neither is.
int32_t DetectHostVariant();
// Reads the current variant's fixed pointers; E_FAIL when the game object is
// at neither of its addresses.
int32_t LookupHostPointers();
// The start-up state: no pointers, VariantOne. The telemetry has its own
// reset.
void ResetHostPointers();
