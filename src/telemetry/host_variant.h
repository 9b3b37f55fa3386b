#pragma once
// Which host executable runs, its fixed addresses, and the host's four root
// objects.
#include <cstdint>

enum HostVariant : int32_t {
    VariantZero = 0,
    VariantOne = 1,
};

struct HostPointers {
    uint32_t gameObject;
    uint32_t stageObject;
    uint32_t physicsObject;
    uint32_t carInfoObject;
};

extern HostVariant hostVariant;
extern uint32_t endSceneAddress;  // entry of the host's TNWEndScene
extern HostPointers hostPointers;

int32_t DetectHostVariant();
int32_t LookupHostPointers();
void ResetHostPointers();
