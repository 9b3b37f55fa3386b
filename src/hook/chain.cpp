// The hook chain: Direct3DCreate9 leads to CreateDevice, CreateDevice to the
// host's end-of-scene function, each hook installing the next, and the two
// procs that receive the device and the frames.
#include "hook/chain.h"

#include "hook/detour.h"
#include "hook/end_scene.h"
#include "platform/modules.h"
#include "platform/result.h"
#include "platform/system.h"

namespace {

using CreateProc = void*(MORVEL_STDCALL*)(uint32_t sdkVersion);
using CreateDeviceProc = int32_t(MORVEL_STDCALL*)(void* direct3D, uint32_t adapter, uint32_t deviceType,
                                                  void* focusWindow, uint32_t behaviorFlags,
                                                  void* presentationParameters, void** deviceOut);

// CreateDevice's slot in the IDirect3D9 table of methods.
constexpr int CreateDeviceSlot = 16;
// The render proc draws from the part of the host object that starts here.
constexpr int RenderContextOffset = 244;

// Everything the chain remembers, from load to unload. The Direct3D object and
// the device are borrowed from the host: no reference is taken or released.
struct HookState {
    uint32_t endSceneAddress;
    void* direct3D;
    void* device;
    HookProc initProc;
    HookProc renderProc;
    void* createTrampoline;
    void* deviceTrampoline;
    void* endSceneTrampoline;
};

HookState hookState = {};

void* AsAddress(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

template <typename Function>
const void* CodeAddress(Function* function) {
    return reinterpret_cast<const void*>(function);
}

// CreateDevice is patched in its code, not in this object's table, so every
// IDirect3D9 in the process leads into the hook. A second object of the host
// finds the detour in place and goes through the same trampoline.
bool InstallDeviceDetour() {
    if (!hookState.direct3D) return false;
    if (hookState.deviceTrampoline) return true;
    void** methods = *static_cast<void***>(hookState.direct3D);
    hookState.deviceTrampoline = Detour(methods[CreateDeviceSlot], CodeAddress(&CreateDeviceHook), PatchNearJump, 0);
    return hookState.deviceTrampoline != nullptr;
}

// Once in place, the end-scene detour serves every later device as well.
bool InstallEndSceneDetour() {
    if (!hookState.device) return false;
    if (hookState.endSceneTrampoline) return true;
    // No address means the host executable was not recognised.
    if (hookState.endSceneAddress == 0) return false;
    hookState.endSceneTrampoline =
        Detour(AsAddress(hookState.endSceneAddress), CodeAddress(&EndSceneHook), PatchNearJump, 0);
    return hookState.endSceneTrampoline != nullptr;
}

// Restores one entry; its trampoline is forgotten once it is freed.
bool RemoveOneDetour(void** trampoline) {
    if (!*trampoline || !RemoveDetour(*trampoline)) return false;
    *trampoline = nullptr;
    return true;
}

}  // namespace

int32_t RegisterInitProc(HookProc proc) {
    if (!proc) return E_FAIL;
    hookState.initProc = proc;
    return 0;
}

int32_t RegisterRenderProc(HookProc proc) {
    if (!proc) return E_FAIL;
    hookState.renderProc = proc;
    return 0;
}

void SetEndSceneAddress(uint32_t address) { hookState.endSceneAddress = address; }

int32_t InstallCreateHook() {
    if (hookState.createTrampoline) return 0;
    // 1. The host has loaded d3d9.dll by the time it loads its plugins.
    void* entry = FindLoadedProcedure("d3d9.dll", "Direct3DCreate9");
    if (!entry) return E_FAIL;
    // 2.
    hookState.createTrampoline = Detour(entry, CodeAddress(&Direct3DCreate9Hook), PatchNearJump, 0);
    return hookState.createTrampoline ? 0 : E_FAIL;
}

void* MORVEL_STDCALL Direct3DCreate9Hook(uint32_t sdkVersion) {
    // 1.
    hookState.direct3D = reinterpret_cast<CreateProc>(hookState.createTrampoline)(sdkVersion);
    // 2.
    if (hookState.direct3D && InstallDeviceDetour()) return hookState.direct3D;
    // 3. Without the next detour there would be no panel: the host is told.
    ShowMessageBox("Failed Detour CreateDevice.", "Error");
    return nullptr;
}

int32_t MORVEL_STDCALL CreateDeviceHook(void* direct3D, uint32_t adapter, uint32_t deviceType, void* focusWindow,
                                        uint32_t behaviorFlags, void* presentationParameters, void** deviceOut) {
    // 1.
    int32_t result = reinterpret_cast<CreateDeviceProc>(hookState.deviceTrampoline)(
        direct3D, adapter, deviceType, focusWindow, behaviorFlags, presentationParameters, deviceOut);

    // 2. Whatever the result, the out-argument holds the device or null.
    hookState.device = deviceOut ? *deviceOut : nullptr;

    // 3. Every device the host creates is handed to the init proc.
    if (hookState.initProc && Failed(hookState.initProc(hookState.device))) {
        ShowMessageBox("InitProc Failed.", "Error");
        result = E_FAIL;
    }

    // 4.
    if (!InstallEndSceneDetour()) {
        ShowMessageBox("Failed Detour TNWEndScene.", "Error");
        return E_FAIL;
    }

    // 5. The device stays in the out-argument in every case.
    return result;
}

extern "C" void* EndSceneFrame(void* hostObject) {
    HookProc render = hookState.renderProc;
    if (render && Failed(render(static_cast<uint8_t*>(hostObject) + RenderContextOffset))) {
        // Unregistered before the box is shown: frames that the host draws
        // while the box is open must not run the failed proc again.
        hookState.renderProc = nullptr;
        ShowMessageBox("RenderProc Failed.", "Error");
    }
    return hookState.endSceneTrampoline;
}

int32_t RemoveHooks() {
    // 1.
    hookState.direct3D = nullptr;
    hookState.device = nullptr;

    // 2. The library may be unloaded while the game goes on, so every entry
    // that was patched is restored even when the chain never completed: none
    // may be left jumping into unloaded code.
    bool complete = hookState.createTrampoline && hookState.deviceTrampoline && hookState.endSceneTrampoline;

    // 3. In the order the chain was built.
    bool restored = RemoveOneDetour(&hookState.createTrampoline);
    restored = RemoveOneDetour(&hookState.deviceTrampoline) || restored;
    restored = RemoveOneDetour(&hookState.endSceneTrampoline) || restored;
    if (!complete) return E_FAIL;
    return restored ? 0 : E_FAIL;
}
