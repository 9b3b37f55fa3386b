#pragma once
// The two objects that the host and the plugin hand each other: the host's
// game services and the host's abstract plugin interface. The host is an
// MSVC-built 32-bit program, so both tables of operations must match its
// layout slot for slot: member functions with `this` in ECX and the callee
// popping the arguments, floats passed as 32-bit floats on the stack, and no
// C++ virtual destructor (GCC would give it two slots and shift every
// operation after it).
#include <cstdint>

#include "platform/calling_convention.h"

// The host's game services, as the plugin calls them. No result of these
// operations is used. Coordinates are floats in the host's menu units.
class HostGame {
public:
    /* 0 */ virtual void MORVEL_THISCALL BeginStage(int32_t mapId, int32_t carSlot, int32_t weather, int32_t tyre,
                                                    int32_t zero) = 0;
    // The host copies the text during the call.
    /* 1 */ virtual void MORVEL_THISCALL ShowNotice(const char* text, float a, float b, float c) = 0;
    /* 2 */ virtual void MORVEL_THISCALL DrawTextAt(float x, float y, const char* text) = 0;
    /* 3 */ virtual void MORVEL_THISCALL DrawHostItem(int32_t element, float x, float y) = 0;
    /* 4 */ virtual void MORVEL_THISCALL FillBox(float x, float y, float width, float height) = 0;
    /* 5 */ virtual void MORVEL_THISCALL SetPageArea(float x, float y, float width, float height) = 0;
    /* 6 */ virtual void MORVEL_THISCALL DrawSelectionBar(float x, float y, float width, float height) = 0;
    // Slots 7 to 9 exist in the host's table but the plugin never calls them;
    // they hold the places of slots 10 to 12.
    /* 7 */ virtual void MORVEL_THISCALL Reserved7() = 0;
    /* 8 */ virtual void MORVEL_THISCALL Reserved8() = 0;
    /* 9 */ virtual void MORVEL_THISCALL Reserved9() = 0;
    /* 10 */ virtual void MORVEL_THISCALL SetTextStyle(int32_t style) = 0;
    /* 11 */ virtual void MORVEL_THISCALL SetMenuColour(int32_t colour) = 0;
    /* 12 */ virtual void MORVEL_THISCALL SetColour(float red, float green, float blue, float alpha) = 0;
};

// The host's plugin interface, as the host calls it. The five input flags
// and `failed` are bools: the host passes each in a stack word of which only
// the low byte counts.
class PluginInterface {
public:
    // An MSVC scalar deleting destructor: bit 0 of flags set means free the
    // object. Returns the object's address.
    /* 0 */ virtual void* MORVEL_THISCALL DeletingDestructor(uint32_t flags) = 0;
    /* 1 */ virtual const char* MORVEL_THISCALL PluginName() = 0;
    /* 2 */ virtual void MORVEL_THISCALL DrawMenuPage() = 0;
    /* 3 */ virtual void MORVEL_THISCALL DrawResultsPage() = 0;
    /* 4 */ virtual void MORVEL_THISCALL HandleMenuInput(int32_t key, bool up, bool down, bool left, bool right,
                                                         bool select) = 0;
    /* 5 */ virtual void MORVEL_THISCALL OnHostNotice(int32_t value) = 0;
    /* 6 */ virtual void MORVEL_THISCALL OnStageStarted(int32_t value, const char* title, bool failed) = 0;
    /* 7 */ virtual void MORVEL_THISCALL OnStageResults(float checkpoint1, float checkpoint2, float finish,
                                                        const char* title) = 0;
    /* 8 */ virtual void MORVEL_THISCALL OnHostReport(int32_t a, int32_t b, int32_t c) = 0;
};

// Key code of Escape in HandleMenuInput.
constexpr int32_t EscapeKey = 27;
