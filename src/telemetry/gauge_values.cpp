// Placeholder until the gauge values land.
#include "telemetry/gauge_values.h"

void ComputeGaugeValues() {}
