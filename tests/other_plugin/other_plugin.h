#pragma once
// The interface of OtherPlugin.dll, a second plugin of the kind players run
// beside MorvelPlugin: it hooks the same Direct3D 9 entries and the game's
// end-of-scene routine, each in one of the ways such plugins and overlays
// do, counts every call through each hook, and can unhook itself (writing
// back what it saved, without looking first, as simple hooking code does).
// The tests load it with LoadLibrary and find these exports by name.
#include <cstdint>

// The entries it hooks. The device's methods are found on a throw-away
// device that it creates on a hidden window of its own.
enum OtherEntry : int32_t {
    OtherDirect3DCreate9 = 0,
    OtherCreateDevice,  // IDirect3D9, slot 16
    OtherReset,         // IDirect3DDevice9, slot 16
    OtherPresent,       // IDirect3DDevice9, slot 17
    OtherEndScene,      // IDirect3DDevice9, slot 42
    OtherHostEndScene,  // the game's own end-of-scene routine
    OtherEntryCount
};

// How an entry is hooked.
enum OtherStyle : int32_t {
    OtherNotHooked = -1,
    OtherInlineJump = 0,  // E9 rel32 at the entry, the displaced code in a trampoline of its own
    OtherPushReturn,      // 68 imm32 C3 at the entry
    OtherHotPatch,        // E9 rel32 in the padding before the entry, EB F9 over its 8B FF
    OtherTableSwap,       // the method's pointer in the object's table replaced (methods only)
};

struct OtherPlan {
    OtherStyle styles[OtherEntryCount];
    uint32_t hostEndScene;  // address of the game's end-of-scene routine
};

// What a hook wrote: the bytes from `at` on, as they stand while it is in place.
struct OtherPatch {
    uint8_t* at;
    uint32_t size;
    uint8_t bytes[8];
};

// Function types of the exports, as the tests call them.
using OtherHookFunction = int32_t(__cdecl*)(const OtherPlan* plan);     // 0, or -1 - the first entry that failed
using OtherUnhookFunction = void(__cdecl*)();                           // every entry, the last hooked first
using OtherCallsFunction = uint32_t(__cdecl*)(OtherEntry entry);        // calls through the hook so far
using OtherStyleUsedFunction = OtherStyle(__cdecl*)(OtherEntry entry);  // after a fall-back (see below)
using OtherPatchFunction = int32_t(__cdecl*)(OtherEntry entry, OtherPatch* out);  // 0 while hooked
using OtherThrowawayFunction = int32_t(__cdecl*)();                    // a device made and released: its HRESULT

// Where an entry does not have the shape a style needs (no hot-patch
// padding, or a jump at the entry that leaves no room for push/ret), the
// entry gets an inline jump instead, as hooking libraries fall back.
