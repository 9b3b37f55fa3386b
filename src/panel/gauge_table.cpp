#include "panel/gauge_table.h"

#include "config/settings.h"

namespace {
// The fixed ends of the ranges that no setting gives.
const float kZero = 0.0f;
const float kOne = 1.0f;
const float kMinusOne = -1.0f;
const float kTopGear = 6.0f;
const float kStageLength = 90000.0f;  // metres; longer than any stage

const Settings& s = settings;

// clang-format off
const GaugeRow kGaugeRows[] = {
    // label           cell                       bar colour              back colour
    //     minimum                  maximum                   unit      switched by              unit then
    //     readout format
    {"ShiftUpLight",   &s.Position.ShiftUpLight,  &s.Color.ShiftUpLight,  &s.ShiftUpLightBack,
         &s.MinRevShiftUpLight,   &s.MaxRevShiftUpLight,   " rpm",   nullptr,                 nullptr,
         kTextRight},
    {"Gear",           &s.Gear,                   &s.GearGauge,           &s.GaugeBackground,
         &kMinusOne,              &kTopGear,               "",       nullptr,                 nullptr,
         kTextCenter},
    {"Lock / Slip",    &s.LockSlip,               &s.LockSlipGauge,       &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight},
    {"Boost",          &s.BoostPressure,          &s.BoostGauge,          &s.GaugeBackground,
         &s.MinBoostPressure,     &s.MaxBoostPressure,     " kPa",   nullptr,                 nullptr,
         kTextRight},
    {"Water",          &s.WaterTemperature,       &s.WaterGauge,          &s.GaugeBackground,
         &kZero,                  &s.MaxWaterTemperature,  " C",     &s.UseDegreeFahrenheit,  " F",
         kTextRight},
    {"Total Trip",     &s.Position.TotalTrip,     &s.Color.TotalTrip,     &s.GaugeBackground,
         &kZero,                  &kStageLength,           " m",     nullptr,                 nullptr,
         kTextRight},
    {"From Start",     &s.Position.FromStart,     &s.Color.FromStart,     &s.GaugeBackground,
         &kZero,                  &kStageLength,           " m",     nullptr,                 nullptr,
         kTextRight},
    {"To Finish",      &s.Position.ToFinish,      &s.Color.ToFinish,      &s.GaugeBackground,
         &kZero,                  &kStageLength,           " m",     nullptr,                 nullptr,
         kTextRight},
    {"Time",           &s.Position.Time,          &s.Color.Time,          &s.GaugeBackground,
         &kZero,                  &kOne,                   "",       nullptr,                 nullptr,
         kTextCenter},
    {"Speed",          &s.Speed,                  &s.SpeedGauge,          &s.GaugeBackground,
         &kZero,                  &s.MaxSpeed,             " km/h",  &s.UseMilePerHour,       " mph",
         kTextRight},
    {"Revolutions",    &s.Revolutions,            &s.RevolutionGauge,     &s.GaugeBackground,
         &kZero,                  &s.MaxRevolutions,       " rpm",   nullptr,                 nullptr,
         kTextRight},
    {"Steering",       &s.Steering,               &s.SteeringGauge,       &s.GaugeBackground,
         &kMinusOne,              &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight},
    {"Throttle",       &s.Throttle,               &s.ThrottleGauge,       &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight},
    {"Brake",          &s.Brake,                  &s.BrakeGauge,          &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight},
    {"HandBrake",      &s.HandBrake,              &s.HandBrakeGauge,      &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight},
    {"Clutch",         &s.Clutch,                 &s.ClutchGauge,         &s.GaugeBackground,
         &kZero,                  &kOne,                   " %",     nullptr,                 nullptr,
         kTextRight},
};
// clang-format on
}  // namespace

const GaugeRow (&GaugeTable)[GaugeCount] = kGaugeRows;
