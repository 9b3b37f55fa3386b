#pragma once
// The full-scale test display that the plugin menu's "Test" item switches.
#include <cstdint>

struct TestModeState {
    // 1 while the test display is on: every gauge shows its maximum and the
    // panel is drawn in every game state. Only the menu changes it.
    int32_t on;
};

extern TestModeState TestMode;

// The state at load: off.
void ResetTestMode();
