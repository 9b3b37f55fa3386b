/*
 * Supplies the constant rows from which the layout fills the gauge slots. LayOutSlot uses one id
 * for both GaugeTable and GaugeSlots, so the rows must stand in the order of GaugeId; swapping two
 * would give each gauge the other's cell, range and readout. A row missing at the end would be
 * filled with null pointers, which the layout dereferences. The settings behind the pointers are
 * read on each BuildPanel and copied into the slot, so a changed limit or colour reaches the slot
 * only with the next BuildPanel.
 */
#include "panel/gauge_table.h"

#include "config/settings.h"

namespace {
// The fixed ends of the ranges that no setting gives.
const float kZero = 0.0f;
// Upper end for the rows whose value is a fraction. Time borrows it too, though its bar is
// FullLength and LayOutSlot gives that bar its length without looking at the range.
const float kOne = 1.0f;
// Shared by Gear and Steering, so a change moves both ranges. Steering needs it to mirror kOne:
// the middle of -1 to 1 is 0, and its FromCentre bar starts at half the gauge, 75 pixels in for a
// length of 100 at scale 1.5.
const float kMinusOne = -1.0f;
// With kMinusOne below it the gear range is 7 wide, so gear 0 lies one seventh up and gear 3 four
// sevenths.
const float kTopGear = 6.0f;
// Its three rows have FullLength bars, so it does not shape their geometry. A readout of this
// length, "90000.0 m", takes 10 of the 16 bytes of a text field, terminator included.
const float kStageLength = 90000.0f;  // metres; longer than any stage

// A reference, not a copy: the rows keep addresses inside the live settings, and a copy would
// freeze them at their values from load. The unit switches are read the same way, and only exactly
// 1 selects the second unit: UseMilePerHour at 1 gives " mph", at 0 or 2 " km/h".
const Settings& s = settings;
}  // namespace

// clang-format off
const GaugeRow GaugeTable[GaugeCount] = {
    // label           cell                       bar colour              back colour
    //     minimum                  maximum                   unit      switched by              unit then
    //     readout format  bar shape               readout
    {"ShiftUpLight",   &s.Position.ShiftUpLight,  &s.Color.ShiftUpLight,  &s.ShiftUpLightBack,
         &s.MinRevShiftUpLight,   &s.MaxRevShiftUpLight,   " rpm",   nullptr,                 nullptr,
         kTextRight,     BarShape::Filling,      ReadoutKind::Whole},
    {"Gear",           &s.Gear,                   &s.GearGauge,           &s.GaugeBackground,
         &kMinusOne,              &kTopGear,               "",       nullptr,                 nullptr,
         kTextCenter,    BarShape::Filling,      ReadoutKind::GearName},
    {"Lock / Slip",    &s.LockSlip,               &s.LockSlipGauge,       &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight,     BarShape::Filling,      ReadoutKind::Percent},
    {"Boost",          &s.BoostPressure,          &s.BoostGauge,          &s.GaugeBackground,
         &s.MinBoostPressure,     &s.MaxBoostPressure,     " kPa",   nullptr,                 nullptr,
         kTextRight,     BarShape::Filling,      ReadoutKind::Thousands},
    {"Water",          &s.WaterTemperature,       &s.WaterGauge,          &s.GaugeBackground,
         &kZero,                  &s.MaxWaterTemperature,  " C",     &s.UseDegreeFahrenheit,  " F",
         kTextRight,     BarShape::Filling,      ReadoutKind::Whole},
    {"Total Trip",     &s.Position.TotalTrip,     &s.Color.TotalTrip,     &s.GaugeBackground,
         &kZero,                  &kStageLength,           " m",     nullptr,                 nullptr,
         kTextRight,     BarShape::FullLength,   ReadoutKind::Metres},
    {"From Start",     &s.Position.FromStart,     &s.Color.FromStart,     &s.GaugeBackground,
         &kZero,                  &kStageLength,           " m",     nullptr,                 nullptr,
         kTextRight,     BarShape::FullLength,   ReadoutKind::Metres},
    {"To Finish",      &s.Position.ToFinish,      &s.Color.ToFinish,      &s.GaugeBackground,
         &kZero,                  &kStageLength,           " m",     nullptr,                 nullptr,
         kTextRight,     BarShape::FullLength,   ReadoutKind::Metres},
    {"Time",           &s.Position.Time,          &s.Color.Time,          &s.GaugeBackground,
         &kZero,                  &kOne,                   "",       nullptr,                 nullptr,
         kTextCenter,    BarShape::FullLength,   ReadoutKind::LapTime},
    {"Speed",          &s.Speed,                  &s.SpeedGauge,          &s.GaugeBackground,
         &kZero,                  &s.MaxSpeed,             " km/h",  &s.UseMilePerHour,       " mph",
         kTextRight,     BarShape::Filling,      ReadoutKind::Whole},
    {"Revolutions",    &s.Revolutions,            &s.RevolutionGauge,     &s.GaugeBackground,
         &kZero,                  &s.MaxRevolutions,       " rpm",   nullptr,                 nullptr,
         kTextRight,     BarShape::Filling,      ReadoutKind::Whole},
    {"Steering",       &s.Steering,               &s.SteeringGauge,       &s.GaugeBackground,
         &kMinusOne,              &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight,     BarShape::FromCentre,   ReadoutKind::Percent},
    {"Throttle",       &s.Throttle,               &s.ThrottleGauge,       &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight,     BarShape::Filling,      ReadoutKind::Percent},
    {"Brake",          &s.Brake,                  &s.BrakeGauge,          &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight,     BarShape::Filling,      ReadoutKind::Percent},
    {"HandBrake",      &s.HandBrake,              &s.HandBrakeGauge,      &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight,     BarShape::Filling,      ReadoutKind::Percent},
    {"Clutch",         &s.Clutch,                 &s.ClutchGauge,         &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight,     BarShape::Filling,      ReadoutKind::Percent},
};
// clang-format on
