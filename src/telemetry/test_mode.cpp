/*
 * Defines the shared test-display switch; load and reset both zero it.
 */
#include "telemetry/test_mode.h"

TestModeState TestMode = {};

void ResetTestMode() { TestMode = {}; }
