#pragma once
// The settings as the default configuration file gives them, for the panel's
// tests here and under Wine.
#include <cstring>

#include "config/settings.h"

inline void UseDefaultSettings() {
    Settings& s = settings;
    s = Settings{};
    s.PluginEnable = 1;
    s.VisibleInRaces = 1;
    s.VisibleInReplays = 1;
    std::strcpy(s.FontName, "Arial");
    s.FontHeight = 17;

    s.UseMilePerHour = 0;
    s.UseDegreeFahrenheit = 0;
    s.UseAbsolutePressure = 0;
    s.NumVisibleGauges = -1;
    s.GaugesPerColumn = 8;
    s.NumberShiftUpLights = 5;
    s.ShiftUpLightSkip = 4.0f;
    s.MinRevShiftUpLight = 4000.0f;
    s.MaxRevShiftUpLight = 6000.0f;
    s.MaxRevolutions = 8000.0f;
    s.MaxSpeed = 200.0f;
    s.MinBoostPressure = 0.0f;
    s.MaxBoostPressure = 150000.0f;
    s.MaxWaterTemperature = 50.0f;

    s.Position.ShiftUpLight = 0;
    s.Gear = 1;
    s.LockSlip = 2;
    s.BoostPressure = 3;
    s.WaterTemperature = 4;
    s.Position.TotalTrip = 5;
    s.Position.FromStart = 6;
    s.Position.ToFinish = 7;
    s.Position.Time = 8;
    s.Speed = 9;
    s.Revolutions = 10;
    s.Steering = 11;
    s.Throttle = 12;
    s.Brake = 13;
    s.HandBrake = 14;
    s.Clutch = 15;

    s.MorvelScale = 1.0f;
    s.MorvelLayoutX = 30.0f;
    s.MorvelLayoutY = 110.0f;
    s.MarginTop = 10.0f;
    s.MarginBottom = 10.0f;
    s.MarginLeft = 10.0f;
    s.MarginRight = 10.0f;
    s.GaugeWidth = 16.0f;
    s.GaugeLength = 100.0f;
    s.GaugeSkip = 4.0f;
    s.DigitWidth = 70.0f;
    s.IndicatorOffset = 55.0f;
    s.InterveningSpace = 10.0f;

    s.Color.Background = 0x44000000;
    s.Font = 0xFFFFFFFF;
    s.GaugeBackground = 0x33FFFFFF;
    s.ShiftUpLightBack = 0xFF1133CC;
    s.Color.ShiftUpLight = 0xFFCC1133;
    s.GearGauge = 0xFF11CC33;
    s.LockSlipGauge = 0xFFCC1133;
    s.BoostGauge = 0xFF11CC33;
    s.WaterGauge = 0xFF1133CC;
    s.Color.TotalTrip = 0x00000000;
    s.Color.FromStart = 0x00000000;
    s.Color.ToFinish = 0x00000000;
    s.Color.Time = 0x00000000;
    s.SpeedGauge = 0xFF1133CC;
    s.RevolutionGauge = 0xFF11CC33;
    s.SteeringGauge = 0xFF1133CC;
    s.ThrottleGauge = 0xFF11CC33;
    s.BrakeGauge = 0xFFCC1133;
    s.HandBrakeGauge = 0xFFCC1133;
    s.ClutchGauge = 0xFF11CC33;

    s.WindowLayoutX = 44;
    s.WindowLayoutY = 66;
    s.WindowWidth = 420;
    s.WindowHeight = 240;
    s.Window.Background = 0x6688AAEE;
}
