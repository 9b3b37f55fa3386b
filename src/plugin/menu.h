#pragma once
// Module-level state of the plugin's menu page, shared by the one Plugin and
// living from load to unload.
#include <cstdint>

constexpr int32_t kStartStageItems = 5;
constexpr int32_t kSettingsItems = 10;
constexpr int32_t kStepCount = 3;

// How long "Settings are saved." and "Settings are loaded." stay up.
constexpr uint32_t kConfirmationMilliseconds = 2100;

// Items on the face drawn last; bounds the cursor.
extern uint32_t itemCount;
// The steps of the "  Increase/Decrease" item, for the layout in pixels and,
// times 0.001, for the scale.
extern const float stepSizes[kStepCount];
extern int32_t stepIndex;
// Tick counts at which the confirmations began; 0 while none runs.
extern uint32_t savedShownSince;
extern uint32_t loadedShownSince;
