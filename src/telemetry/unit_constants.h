#pragma once
// The conversion constants of the telemetry, as single-precision values; the
// panel's readouts have always been computed with exactly these (the tests
// hold each against its bit pattern).

namespace unit_constants {

constexpr float KphToMph = 0.6213712f;              // 0x3F1F122F
constexpr float KphToMetresPerSecond = 0.2777778f;  // 0x3E8E38E4, nearest 1/3.6
constexpr float FahrenheitPerCelsius = 1.8f;        // 0x3FE66666
constexpr float FreezingFahrenheit = 32.0f;         // 0x42000000
constexpr float CelsiusPerFahrenheit = 0.5555556f;  // 0x3F0E38E4
constexpr float AtmosphericPressure = 101325.0f;    // 0x47C5E680, Pa
constexpr float LockSlipThreshold = 1.0f;           // 0x3F800000
constexpr float FractionToPercent = 100.0f;         // 0x42C80000
constexpr float SteeringHalfLength = 0.5f;          // 0x3F000000

}  // namespace unit_constants
