// Placeholder until sampling lands.
#include "telemetry/sampling.h"

#include "platform/result.h"

Telemetry telemetry = {};

int32_t SampleTelemetry() { return E_FAIL; }
void ResetTelemetry() {}
