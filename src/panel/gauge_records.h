#pragma once
// The sixteen gauge records of the panel, and what kind of gauge each is. The
// layout writes their geometry, the gauge values write value, percent and the
// bar end every frame, and the drawing reads them; all three take from
// GaugeForms how a gauge is filled, laid out and drawn.
#include <cstdint>
#include <iterator>

#include "platform/graphics.h"

// One thick horizontal segment; from and to lie together so that they are
// handed to the line drawer as a list of two points.
struct Stroke {
    Point2 from;
    Point2 to;
    uint32_t colour;
};

constexpr int GaugeTextSize = 16;

struct TextItem {
    char text[GaugeTextSize];
    PixelBox box;
    uint32_t format;  // DrawText flags
    uint32_t colour;
};

// DrawText flags the panel uses.
constexpr uint32_t TextLeft = 0x4;     // DT_LEFT | DT_VCENTER
constexpr uint32_t TextCenter = 0x5;   // DT_CENTER | DT_VCENTER
constexpr uint32_t TextRight = 0x6;    // DT_RIGHT | DT_VCENTER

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
    char unit[GaugeTextSize];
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

// Where the bar starts and how it is laid out and drawn.
enum class BarShape : int32_t {
    Filling,     // from the left end, filled each frame by the gauge values
    FullLength,  // always across the whole gauge, over a background of zero length
    FromCentre,  // from the middle of the gauge, to either side, with the side indicator beside its readout
    Lights,      // a row of lights over the gauge's length in place of bar, background and label
};

// How the fraction of the range is taken.
enum class GaugeSign : int32_t {
    Unsigned,  // (value - minimum) / (maximum - minimum)
    Signed,    // value / the farther end from 0
};

// How the value text is written each frame.
enum class ReadoutKind : int32_t {
    Whole,      // "%4d%s": rounded value and unit
    Thousands,  // "%4d%s": rounded value / 1000 and unit (Pa shown as kPa)
    GearName,   // "%1d", "N" or "R"
    Metres,     // "%#.1f%s": one decimal, the point always shown
    LapTime,    // "Time  mm:ss.mmm", centred across gauge and digit field in place of the label
    Percent,    // "%3d%s ": rounded absolute percent, unit and one blank
};

struct GaugeForm {
    BarShape bar;
    GaugeSign sign;
    ReadoutKind readout;
};

// One row per GaugeId, in its order. The settings each gauge reads stand in
// the layout's table (gauge_table.h).
// clang-format off
inline constexpr GaugeForm GaugeForms[] = {
    // bar                    sign                  readout
    {BarShape::Lights,      GaugeSign::Unsigned,  ReadoutKind::Whole},      // ShiftUpLight
    {BarShape::Filling,     GaugeSign::Signed,    ReadoutKind::GearName},   // Gear
    {BarShape::Filling,     GaugeSign::Unsigned,  ReadoutKind::Percent},    // LockSlip
    {BarShape::Filling,     GaugeSign::Unsigned,  ReadoutKind::Thousands},  // BoostPressure
    {BarShape::Filling,     GaugeSign::Unsigned,  ReadoutKind::Whole},      // WaterTemperature
    {BarShape::FullLength,  GaugeSign::Unsigned,  ReadoutKind::Metres},     // TotalTrip
    {BarShape::FullLength,  GaugeSign::Unsigned,  ReadoutKind::Metres},     // FromStart
    {BarShape::FullLength,  GaugeSign::Unsigned,  ReadoutKind::Metres},     // ToFinish
    {BarShape::FullLength,  GaugeSign::Unsigned,  ReadoutKind::LapTime},    // Time
    {BarShape::Filling,     GaugeSign::Unsigned,  ReadoutKind::Whole},      // Speed
    {BarShape::Filling,     GaugeSign::Unsigned,  ReadoutKind::Whole},      // Revolutions
    {BarShape::FromCentre,  GaugeSign::Signed,    ReadoutKind::Percent},    // Steering
    {BarShape::Filling,     GaugeSign::Unsigned,  ReadoutKind::Percent},    // Throttle
    {BarShape::Filling,     GaugeSign::Unsigned,  ReadoutKind::Percent},    // Brake
    {BarShape::Filling,     GaugeSign::Unsigned,  ReadoutKind::Percent},    // HandBrake
    {BarShape::Filling,     GaugeSign::Unsigned,  ReadoutKind::Percent},    // Clutch
};
// clang-format on
static_assert(std::size(GaugeForms) == GaugeCount, "one form per GaugeId");

// The gauge values move the bar's end; the other bars are laid out whole, and
// the lights are lit from the value when they are drawn.
constexpr bool HasBarEnd(const GaugeForm& form) {
    return form.bar == BarShape::Filling || form.bar == BarShape::FromCentre;
}

// What a shown gauge lays down in a frame besides its readout.
constexpr bool DrawsBackAndBar(const GaugeForm& form) { return form.bar != BarShape::Lights; }
// The time text stands across the gauge in place of the name.
constexpr bool DrawsLabel(const GaugeForm& form) {
    return DrawsBackAndBar(form) && form.readout != ReadoutKind::LapTime;
}
// "L", "C" or "R": which side of the centre the bar stands on.
constexpr bool HasSideIndicator(const GaugeForm& form) { return form.bar == BarShape::FromCentre; }

// How many gauges the test holds for.
constexpr int32_t GaugesWhere(bool (*test)(const GaugeForm&)) {
    int32_t count = 0;
    for (const GaugeForm& form : GaugeForms) count += test(form) ? 1 : 0;
    return count;
}

// The first gauge the test holds for, GaugeCount when none does.
constexpr int32_t FirstGaugeWhere(bool (*test)(const GaugeForm&)) {
    for (int32_t id = 0; id < GaugeCount; ++id)
        if (test(GaugeForms[id])) return id;
    return GaugeCount;
}
// The gauge the panel's one side indicator belongs to.
constexpr int32_t SideIndicatorGauge = FirstGaugeWhere(HasSideIndicator);
static_assert(GaugesWhere(HasSideIndicator) == 1, "the panel has one side indicator, beside one gauge's readout");
