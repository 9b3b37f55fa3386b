// The gauges' values in the configured units, and how far each bar reaches.
// Runs on every frame right after sampling; the drawing reads only the slots.
#include "telemetry/gauge_values.h"

#include <cmath>

#include "config/settings.h"
#include "panel/gauge_records.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"
#include "telemetry/unit_constants.h"

namespace {

namespace unit = unit_constants;

bool Live() { return LiveGameState(telemetry.gameState) && TestMode.on != 1; }

// The gauge's value as sampled, before its unit conversion. No default: a
// GaugeId without its case here does not compile.
float LiveValueOf(GaugeId id, const Telemetry& t) {
    switch (id) {
        case ShiftUpLight: return t.revolutions;
        case Gear: return static_cast<float>(t.gear);
        case LockSlip: return t.lockSlipRaw > unit::LockSlipThreshold ? t.lockSlipRaw - unit::LockSlipThreshold : 0.0f;
        case BoostPressure: return t.boostPressure;
        case WaterTemperature: return t.waterTemperature;
        case TotalTrip: return t.totalTrip;
        case FromStart: return t.fromStartRaw - t.startOffset;
        case ToFinish: return t.toFinish;
        case Time: return t.stageTime;
        case Speed: return t.speed;
        case Revolutions: return t.revolutions;
        case Steering: return t.steering;
        case Throttle: return t.throttle;
        case Brake: return t.brake;
        case HandBrake: return t.handBrake;
        case Clutch: return t.clutch;
        case GaugeCount: break;  // the count, no gauge
    }
    return 0.0f;
}

void CopyLiveValues() {
    for (int32_t id = 0; id < GaugeCount; ++id) GaugeSlots[id].value = LiveValueOf(static_cast<GaugeId>(id), telemetry);
}

// The raw temperature and pressure are set to what the unit conversions turn
// into 0, so that the empty panel shows 0 in every unit.
void SetEmptyValues() {
    telemetry.boostPressure = settings.UseAbsolutePressure ? 0.0f : unit::AtmosphericPressure;
    telemetry.waterTemperature = settings.UseDegreeFahrenheit ? 0.0f : unit::FreezingFahrenheit;
}

// Every gauge at its maximum; the raw temperature and pressure are set to
// what the unit conversions turn into the maximum.
void SetTestValues() {
    for (GaugeSlot& slot : GaugeSlots) slot.value = slot.maximum;
    const float maxBoost = GaugeSlots[BoostPressure].maximum;
    telemetry.boostPressure = settings.UseAbsolutePressure ? maxBoost : maxBoost + unit::AtmosphericPressure;
    const float maxWater = settings.MaxWaterTemperature;
    telemetry.waterTemperature =
        settings.UseDegreeFahrenheit ? maxWater : maxWater * unit::FahrenheitPerCelsius + unit::FreezingFahrenheit;
}

void ConvertUnits() {
    if (!settings.UseDegreeFahrenheit) {
        GaugeSlots[WaterTemperature].value =
            (telemetry.waterTemperature - unit::FreezingFahrenheit) * unit::CelsiusPerFahrenheit;
    }
    // A raw 0 means the host has no pressure to give, not a vacuum.
    if (!settings.UseAbsolutePressure && telemetry.boostPressure != 0.0f) {
        GaugeSlots[BoostPressure].value = telemetry.boostPressure - unit::AtmosphericPressure;
    }
    if (settings.UseMilePerHour) GaugeSlots[Speed].value *= unit::KphToMph;
}

float Fraction(const GaugeForm& form, const GaugeSlot& slot) {
    const float v = slot.value, lo = slot.minimum, hi = slot.maximum;
    if (form.sign == GaugeSign::Signed) {
        const float span = std::fabs(hi) > std::fabs(lo) ? std::fabs(hi) : std::fabs(lo);
        return v / span;
    }
    const float span = hi > lo ? hi - lo : hi;
    return (v - lo) / span;
}

// A span of 0 from the settings gives an infinite or undefined fraction; the
// bar then stands at its upper bound for +infinity and at its lower bound
// otherwise, never outside them.
float ClampedBarEnd(float end, float lower, float upper) {
    if (!(end >= lower)) return lower;
    if (end > upper) return upper;
    return end;
}

void Fill(const GaugeForm& form, GaugeSlot& slot) {
    const float f = Fraction(form, slot);
    const float sign = slot.value < 0.0f ? -1.0f : 1.0f;
    slot.percent = sign * f * unit::FractionToPercent;
    if (!HasBarEnd(form)) return;

    // A bar from the centre grows both ways, half the gauge each way.
    const bool centred = form.bar == BarShape::FromCentre;
    const float k = centred ? unit::SteeringHalfLength : 1.0f;
    const float length = k * settings.MorvelScale * settings.GaugeLength;
    const float x0 = slot.bar.from.x;
    const float lower = centred ? x0 - length : x0;
    const float upper = x0 + length;
    slot.bar.to.x = ClampedBarEnd(x0 + f * length, lower, upper);
}

}  // namespace

void ComputeGaugeValues() {
    // Choose the display and fill in its raw values.
    if (Live()) {
        CopyLiveValues();
    } else {
        ResetTelemetry();
        if (TestMode.on == 1) {
            SetTestValues();
        } else {
            SetEmptyValues();
        }
    }

    // Convert to the configured units, in this order for every display.
    ConvertUnits();

    // Percent and bar end of every gauge.
    for (int32_t id = 0; id < GaugeCount; ++id) Fill(GaugeForms[id], GaugeSlots[id]);
}

// The test display's switch stands with the values it fills at their maximum.
TestModeState TestMode = {};

void ResetTestMode() { TestMode = {}; }
