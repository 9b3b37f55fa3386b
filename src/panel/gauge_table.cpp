/*
 * Ties each gauge to the settings that place, colour and scale it. The rows hold addresses, not
 * values: LargestPosition and LayOutSlot in layout.cpp follow them at each layout, so a changed
 * setting shows once the panel is laid out again, with no change to the table. LayOutSlot uses one
 * id for both GaugeTable and GaugeForms, so the order of the rows matters as much as their number.
 */
#include "panel/gauge_table.h"

#include "config/settings.h"

namespace {
// The fixed ends of the ranges that no setting gives.
const float Zero = 0.0f;
// The upper end for the " %" gauges, whose ranges are therefore fractions: 0 to 1, or -1 to 1 for
// Steering. A row needs an address for its minimum and maximum, so these ends are named objects
// rather than literals, and changing one changes every row that points to it.
const float One = 1.0f;
// Shared by Gear and Steering, so neither range can be moved here without the other.
const float MinusOne = -1.0f;
// With MinusOne as the minimum, the Gear range spans 7 units, from -1 to 6.
const float TopGear = 6.0f;
const float StageLength = 90000.0f;  // metres; longer than any stage

// A short name for the rows below. Taking a member's address through it reads no setting, so the
// table does not depend on the settings being loaded first.
const Settings& s = settings;

// clang-format off
const GaugeRow GaugeRows[] = {
    // label           cell                       bar colour              back colour
    //     minimum                  maximum                   unit      switched by              unit then
    //     readout format
    {"ShiftUpLight",   &s.Position.ShiftUpLight,  &s.Color.ShiftUpLight,  &s.ShiftUpLightBack,
         &s.MinRevShiftUpLight,   &s.MaxRevShiftUpLight,   " rpm",   nullptr,                 nullptr,
         TextRight},
    {"Gear",           &s.Gear,                   &s.GearGauge,           &s.GaugeBackground,
         &MinusOne,               &TopGear,                "",       nullptr,                 nullptr,
         TextCenter},
    {"Lock / Slip",    &s.LockSlip,               &s.LockSlipGauge,       &s.GaugeBackground,
         &Zero,                   &One,                    " %",     nullptr,                 nullptr,
         TextRight},
    {"Boost",          &s.BoostPressure,          &s.BoostGauge,          &s.GaugeBackground,
         &s.MinBoostPressure,     &s.MaxBoostPressure,     " kPa",   nullptr,                 nullptr,
         TextRight},
    {"Water",          &s.WaterTemperature,       &s.WaterGauge,          &s.GaugeBackground,
         &Zero,                   &s.MaxWaterTemperature,  " C",     &s.UseDegreeFahrenheit,  " F",
         TextRight},
    {"Total Trip",     &s.Position.TotalTrip,     &s.Color.TotalTrip,     &s.GaugeBackground,
         &Zero,                   &StageLength,            " m",     nullptr,                 nullptr,
         TextRight},
    {"From Start",     &s.Position.FromStart,     &s.Color.FromStart,     &s.GaugeBackground,
         &Zero,                   &StageLength,            " m",     nullptr,                 nullptr,
         TextRight},
    {"To Finish",      &s.Position.ToFinish,      &s.Color.ToFinish,      &s.GaugeBackground,
         &Zero,                   &StageLength,            " m",     nullptr,                 nullptr,
         TextRight},
    {"Time",           &s.Position.Time,          &s.Color.Time,          &s.GaugeBackground,
         &Zero,                   &One,                    "",       nullptr,                 nullptr,
         TextCenter},
    {"Speed",          &s.Speed,                  &s.SpeedGauge,          &s.GaugeBackground,
         &Zero,                   &s.MaxSpeed,             " km/h",  &s.UseMilePerHour,       " mph",
         TextRight},
    {"Revolutions",    &s.Revolutions,            &s.RevolutionGauge,     &s.GaugeBackground,
         &Zero,                   &s.MaxRevolutions,       " rpm",   nullptr,                 nullptr,
         TextRight},
    {"Steering",       &s.Steering,               &s.SteeringGauge,       &s.GaugeBackground,
         &MinusOne,               &One,                    " %",     nullptr,                 nullptr,
         TextRight},
    {"Throttle",       &s.Throttle,               &s.ThrottleGauge,       &s.GaugeBackground,
         &Zero,                   &One,                    " %",     nullptr,                 nullptr,
         TextRight},
    {"Brake",          &s.Brake,                  &s.BrakeGauge,          &s.GaugeBackground,
         &Zero,                   &One,                    " %",     nullptr,                 nullptr,
         TextRight},
    {"HandBrake",      &s.HandBrake,              &s.HandBrakeGauge,      &s.GaugeBackground,
         &Zero,                   &One,                    " %",     nullptr,                 nullptr,
         TextRight},
    {"Clutch",         &s.Clutch,                 &s.ClutchGauge,         &s.GaugeBackground,
         &Zero,                   &One,                    " %",     nullptr,                 nullptr,
         TextRight},
};
// clang-format on
}  // namespace

// GaugeRows leaves its size to its initialisers; written as [GaugeCount], a forgotten row would be
// filled with null pointers, which LayOutSlot dereferences. Two swapped rows still compile, and
// each gauge would then get the other's settings.
const GaugeRow (&GaugeTable)[GaugeCount] = GaugeRows;
