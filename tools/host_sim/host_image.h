#pragma once
// The game's memory as the plugin reads it: the signature word, the entry of
// the end-of-scene function and the four root pointers at the fixed addresses
// of the chosen executable, and the host objects they lead to (which live in
// the simulator's own memory, as the game's live on its heap).
#include <cstdint>

enum class HostVariantChoice { One, Zero, Neither };

struct CarState {
    int32_t gameState;
    // Inputs, as the host keeps them: steering -1 (left) to 1, pedals 0 to 1.
    float steering, throttle, brake, handBrake, clutch;
    int32_t stageRecordKind;  // 21 marks the record that holds the start offset
    float startOffset;        // metres
    float lockSlip;           // 1 with grip; above 1 when the wheels spin
    float speed;              // km/h
    float revolutions;        // rpm
    float waterTemperature;   // degrees Fahrenheit
    float boostPressure;      // absolute, Pa
    float fromStart;          // metres, start offset included
    float toFinish;           // metres
    float stageTime;          // seconds
    int32_t gearIndex;        // 0 reverse, 1 neutral, 2 first gear ...
};

// Lays the image out in the shell's zero-filled range. False when the range
// does not cover the fixed addresses.
bool InstallHostImage(char* base, unsigned size, HostVariantChoice variant, bool gameObjectAtFallback);
void WriteCarState(const CarState& state);
const CarState& WrittenCarState();

// The entry of the host's own end-of-scene member function, and the object it
// is called on.
uint32_t EndSceneEntryAddress();
void* RenderObject();

// Signature checks the host itself can make, for the trace.
const char* VariantName(HostVariantChoice variant);
