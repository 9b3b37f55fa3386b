#pragma once
// The sixteen gauge records of the panel. The layout writes their geometry,
// the gauge values write value, percent and the bar end every frame, and the
// drawing reads them.
#include <cstdint>

#include "platform/graphics.h"

// One thick horizontal segment; from and to lie together so that they are
// handed to the line drawer as a list of two points.
struct Stroke {
    Point2 from;
    Point2 to;
    uint32_t colour;
};

constexpr int kGaugeTextSize = 16;

struct TextItem {
    char text[kGaugeTextSize];
    PixelBox box;
    uint32_t format;  // DrawText flags
    uint32_t colour;
};

// DrawText flags the panel uses.
constexpr uint32_t kTextLeft = 0x4;    // DT_LEFT | DT_VCENTER
constexpr uint32_t kTextCenter = 0x5;  // DT_CENTER | DT_VCENTER
constexpr uint32_t kTextRight = 0x6;   // DT_RIGHT | DT_VCENTER

struct GaugeSlot {
    Stroke bar;
    Stroke back;
    TextItem label;
    TextItem readout;
    int32_t visible;
    int32_t position;
    float value;
    float minimum;
    float maximum;
    float percent;
    char unit[kGaugeTextSize];
};

enum GaugeId : int32_t {
    ShiftUpLight,
    Gear,
    LockSlip,
    BoostPressure,
    WaterTemperature,
    TotalTrip,
    FromStart,
    ToFinish,
    Time,
    Speed,
    Revolutions,
    Steering,
    Throttle,
    Brake,
    HandBrake,
    Clutch,
    GaugeCount
};

extern GaugeSlot GaugeSlots[GaugeCount];
