#pragma once
// The host's stages and cars as the menu and the results page name them, and
// the texts of the weather and tyre codes.
#include <cstdint>

constexpr int32_t WeatherCount = 3;
constexpr int32_t TyreCount = 7;

// The display name of a map id, or null when the host has no such stage.
const char* StageName(int32_t mapId);

// The display name of a car slot, or null when the slot holds no car.
const char* CarName(int32_t carSlot);

// The text of a weather code; codes other than 1 and 2 read "Good Weather".
const char* WeatherName(int32_t weather);

// The text of a tyre code; codes outside 0 to 6 read "Gravel Dry".
const char* TyreName(int32_t tyre);
