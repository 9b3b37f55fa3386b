#pragma once
// The run-time values that the configuration file sets, one per parameter,
// named by their keys. Keys that stand in two sections are members of a
// struct named for the section: settings.Position.Time, settings.Color.Time.
// BOOLEAN settings hold 1 or 0.
#include <cstdint>

constexpr int StringSettingSize = 128;

struct Settings {
    // [Misc]
    int32_t PluginEnable;
    int32_t VisibleInRaces;
    int32_t VisibleInReplays;
    char FontName[StringSettingSize];
    int32_t FontHeight;

    // [Gauge]
    int32_t UseMilePerHour;
    int32_t UseDegreeFahrenheit;
    int32_t UseAbsolutePressure;
    int32_t NumVisibleGauges;
    int32_t GaugesPerColumn;
    int32_t NumberShiftUpLights;
    float ShiftUpLightSkip;
    float MinRevShiftUpLight;
    float MaxRevShiftUpLight;
    float MaxRevolutions;
    float MaxSpeed;
    float MinBoostPressure;
    float MaxBoostPressure;
    float MaxWaterTemperature;

    // [Position]: the panel cell of each gauge; negative hides it.
    int32_t Gear;
    int32_t LockSlip;
    int32_t BoostPressure;
    int32_t WaterTemperature;
    int32_t Speed;
    int32_t Revolutions;
    int32_t Steering;
    int32_t Throttle;
    int32_t Brake;
    int32_t HandBrake;
    int32_t Clutch;
    struct {
        int32_t ShiftUpLight;
        int32_t TotalTrip;
        int32_t FromStart;
        int32_t ToFinish;
        int32_t Time;
    } Position;

    // [Dimension]
    float MorvelScale;
    float MorvelLayoutX;
    float MorvelLayoutY;
    float MarginTop;
    float MarginBottom;
    float MarginLeft;
    float MarginRight;
    float GaugeWidth;
    float GaugeLength;
    float GaugeSkip;
    float DigitWidth;
    float IndicatorOffset;
    float InterveningSpace;

    // [Color]: 0xAARRGGBB words.
    uint32_t Font;
    uint32_t GaugeBackground;
    uint32_t ShiftUpLightBack;
    uint32_t GearGauge;
    uint32_t LockSlipGauge;
    uint32_t BoostGauge;
    uint32_t WaterGauge;
    uint32_t SpeedGauge;
    uint32_t RevolutionGauge;
    uint32_t SteeringGauge;
    uint32_t ThrottleGauge;
    uint32_t BrakeGauge;
    uint32_t HandBrakeGauge;
    uint32_t ClutchGauge;
    struct {
        uint32_t Background;
        uint32_t ShiftUpLight;
        uint32_t TotalTrip;
        uint32_t FromStart;
        uint32_t ToFinish;
        uint32_t Time;
    } Color;

    // [Window]: read and written, used by nothing else in the plugin.
    int32_t WindowLayoutX;
    int32_t WindowLayoutY;
    int32_t WindowWidth;
    int32_t WindowHeight;
    struct {
        uint32_t Background;
    } Window;
};

extern Settings settings;
