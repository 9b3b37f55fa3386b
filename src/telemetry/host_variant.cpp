// Placeholder until the host memory map lands.
#include "telemetry/host_variant.h"

#include "platform/result.h"

HostVariant hostVariant = VariantOne;
uint32_t endSceneAddress = 0;
HostPointers hostPointers = {};

int32_t DetectHostVariant() { return E_FAIL; }
int32_t LookupHostPointers() { return E_FAIL; }
void ResetHostPointers() {}
