#pragma once
// The plugin's menu page: its module-level state, shared by the one Plugin
// and living from load to unload. The Plugin's own menu fields (cursor,
// choices, page, last select) stand in the object the host holds, whose layout
// the host fixes; its constructor sets them.
#include <cstdint>

constexpr int32_t StepCount = 3;

// How long "Settings are saved." and "Settings are loaded." stay up.
constexpr uint32_t ConfirmationMilliseconds = 2100;

// The steps of the "  Increase/Decrease" item, for the layout in pixels and,
// times 0.001, for the scale.
extern const float stepSizes[StepCount];

// One sideways press on "Scale", smaller or larger by the step's thousandth:
// true when the scale changed, and the caller lays the panel out again.
bool StepScale(bool smaller, float step);

struct MenuState {
    uint32_t itemCount;  // items on the face drawn last; bounds the cursor
    int32_t stepIndex;   // into stepSizes
    // Tick counts at which the confirmations began; 0 while none runs.
    uint32_t savedShownSince;
    uint32_t loadedShownSince;
};

extern MenuState menuState;

// The state at load.
void ResetMenuState();
