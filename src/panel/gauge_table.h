#pragma once
// What the layout gives each gauge, one row per GaugeId: its name, the
// settings it takes its cell, colours and range from, its unit and its
// readout's alignment. How its bar and readout are shaped is its GaugeForm.
#include <cstdint>

#include "panel/gauge_records.h"

struct GaugeRow {
    const char* label;
    const int32_t* position;     // the gauge's cell setting
    const uint32_t* barColour;   // the gauge's colour setting
    const uint32_t* backColour;  // the unfilled part
    const float* minimum;        // a setting, or one of the fixed ends below
    const float* maximum;
    const char* unit;
    const int32_t* unitSwitch;  // when this setting is 1, unitWhenOn replaces unit
    const char* unitWhenOn;
    uint32_t readoutFormat;
};

// Bound to rows of exactly GaugeCount, so that a missing row does not compile.
extern const GaugeRow (&GaugeTable)[GaugeCount];
