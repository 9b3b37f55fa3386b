#pragma once
// What the layout gives each gauge, one row per GaugeId: its name, the
// settings it takes its cell, colours and range from, its unit, and how its
// bar and readout are shaped.
#include <cstdint>

#include "panel/gauge_records.h"

// Where the bar starts and how it is laid out.
enum class BarShape : int32_t {
    Filling,     // from the left end, filled each frame by the gauge values
    FullLength,  // always across the whole gauge, over a background of zero length
    FromCentre,  // from the middle of the gauge, to either side
};

// How the value text is written each frame.
enum class ReadoutKind : int32_t {
    Whole,      // "%4d%s": rounded value and unit
    Thousands,  // "%4d%s": rounded value / 1000 and unit (Pa shown as kPa)
    GearName,   // "%1d", "N" or "R"
    Metres,     // "%#.1f%s": one decimal, the point always shown
    LapTime,    // "Time  mm:ss.mmm", centred across gauge and digit field
    Percent,    // "%3d%s ": rounded absolute percent, unit and one blank
};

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
    BarShape bar;
    ReadoutKind readout;
};

extern const GaugeRow GaugeTable[GaugeCount];
