#pragma once
// The chain of detours that yields the host's Direct3D device and a call on
// every frame, and the registry of the two procs that receive them.
#include <cstdint>

#include "platform/calling_convention.h"

// A proc takes one pointer (the device, or the frame's context) and returns a
// result: negative for failure.
using HookProc = int32_t (*)(void* argument);

int32_t RegisterInitProc(HookProc proc);
int32_t RegisterRenderProc(HookProc proc);
// The entry of the host's end-of-scene function, which the device hook
// detours; 0 (the host executable was not recognised) leaves it alone.
void SetEndSceneAddress(uint32_t address);
int32_t InstallCreateHook();
int32_t RemoveHooks();

// The hooks stand in for the functions they detour, so they take exactly
// their arguments in the platform's standard calling convention (the object
// first for the COM method). Direct3D objects are opaque here.
void* MORVEL_STDCALL Direct3DCreate9Hook(uint32_t sdkVersion);
int32_t MORVEL_STDCALL CreateDeviceHook(void* direct3D, uint32_t adapter, uint32_t deviceType, void* focusWindow,
                                        uint32_t behaviorFlags, void* presentationParameters, void** deviceOut);
