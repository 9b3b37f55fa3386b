#pragma once
// The chain of detours that yields the host's Direct3D device and a call on
// every frame, and the registry of the two procs that receive them.
#include <cstdint>

// A proc takes one pointer (the device, or the frame's context) and returns a
// result: negative for failure.
using HookProc = int32_t (*)(void* argument);

int32_t RegisterInitProc(HookProc proc);
int32_t RegisterRenderProc(HookProc proc);
int32_t InstallCreateHook();
int32_t RemoveHooks();
