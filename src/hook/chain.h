#pragma once
// The chain of detours that yields the host's Direct3D device and a call on
// every frame, and the registry of the procs that receive them.
//
// The host's threads may enter the hooks at any time, also while the chain is
// being installed or removed: installation is serialised, every trampoline is
// in place before the jump that leads to it, and the calls running through
// the hooks are counted so that nothing they use is freed under them.
#include <cstdint>

#include "platform/calling_convention.h"

// What the chain's own calls come to. Where a result leaves the plugin, the
// caller turns it into the code the host expects.
enum class ChainResult {
    Done,             // the detour is placed, the proc registered, or the entries given back
    NoEntry,          // the loaded d3d9.dll exports no Direct3DCreate9
    Refused,          // the Direct3DCreate9 detour could not be placed (the log says why)
    NullProc,         // a proc to register was null: the slots stay as they were
    NeverComplete,    // the chain was never complete (what it placed is given back all the same)
    NothingRestored,  // the chain was complete, but no entry could be given back
};

// A proc takes one pointer (the device, or the frame's context) and returns a
// result: negative for failure.
using HookProc = int32_t (*)(void* argument);
// Told around a Reset of the device that was handed to the init proc: the
// first before the real Reset, the second after one that succeeded. A Reset
// that failed is followed by nothing.
using DeviceResetProc = void (*)();

// Whether a device is the one the panel draws on. Other tools make devices
// of their own, and the device last handed to the init proc need not be the
// panel's.
using PanelDeviceProc = bool (*)(void* device);

ChainResult RegisterInitProc(HookProc proc);
ChainResult RegisterRenderProc(HookProc proc);
// Both procs or neither; NullProc when one is null.
ChainResult RegisterDeviceResetProcs(DeviceResetProc lost, DeviceResetProc reset);
// The reset procs are told of the Resets of the device this proc names; with
// none registered, of the device last handed to the init proc.
ChainResult RegisterPanelDeviceProc(PanelDeviceProc proc);

// The entry of the host's end-of-scene function, which the device hook
// detours; 0 (the host executable was not recognised) leaves it alone.
void SetEndSceneAddress(uint32_t address);
// Detours Direct3DCreate9; the rest of the chain follows from the host's
// calls.
ChainResult InstallCreateHook();

// Releases what the procs made on the device.
using ReleaseProc = void (*)();

// Turns the hooks into plain pass-throughs (no proc, no box, no new detour),
// then restores every entry that still holds this plugin's patch, with the
// process's other threads held still. Once no call runs through the hooks
// (counted, and no held thread inside them), it frees the trampolines and
// runs release on this thread; where it cannot wait long enough, the last
// call out of the hooks runs release. An entry that someone else changed
// since it was detoured is left as it stands, its trampoline kept; where an
// entry is left or a call still runs, the library is pinned in memory.
// NeverComplete when the chain was never complete, NothingRestored when
// nothing was restored.
ChainResult RemoveHooks(ReleaseProc release = nullptr);
// True while no call is counted in the hooks. When RemoveHooks could not wait
// long enough, the trampolines stay allocated and this is false.
bool HooksIdle();

// The hooks stand in for the functions they detour, so they take exactly
// their arguments in the platform's standard calling convention (the object
// first for the COM methods). Direct3D objects are opaque here.
void* MORVEL_STDCALL Direct3DCreate9Hook(uint32_t sdkVersion);
int32_t MORVEL_STDCALL CreateDeviceHook(void* direct3D, uint32_t adapter, uint32_t deviceType, void* focusWindow,
                                        uint32_t behaviorFlags, void* presentationParameters, void** deviceOut);
int32_t MORVEL_STDCALL ResetHook(void* device, void* presentationParameters);
