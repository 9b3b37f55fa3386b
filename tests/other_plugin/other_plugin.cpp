// OtherPlugin.dll: hooks the game's Direct3D 9 entries and its end-of-scene
// routine the way other plugins and overlays do, and counts the calls.
#include <windows.h>

#include <d3d9.h>

#include "other_plugin/code_patch.h"
#include "other_plugin/other_plugin.h"

// Each hook counts its call and goes on where the entry's own code now
// starts (trampoline, entry + 2 or the method the table held), leaving every
// register and the stack as they were: the same stub serves any calling
// convention, the game's member function included. It begins with a frame
// set up and taken down again, as compiled hooks begin, so that a plugin
// that finds it in a method table can detour it as it would the method.
extern "C" {
volatile uint32_t otherCounts[OtherEntryCount];
void* otherOriginals[OtherEntryCount];
void OtherHook0();
void OtherHook1();
void OtherHook2();
void OtherHook3();
void OtherHook4();
void OtherHook5();
}

#define OTHER_HOOK_STUB(index)                                   \
    ".globl _OtherHook" #index "\n"                              \
    ".p2align 4\n"                                               \
    "_OtherHook" #index ":\n"                                    \
    "    pushl %ebp\n"                                           \
    "    movl %esp, %ebp\n"                                      \
    "    movl %ebp, %esp\n"                                      \
    "    popl %ebp\n"                                            \
    "    lock incl _otherCounts+4*" #index "\n"                  \
    "    jmp *_otherOriginals+4*" #index "\n"

asm(".text\n" OTHER_HOOK_STUB(0) OTHER_HOOK_STUB(1) OTHER_HOOK_STUB(2) OTHER_HOOK_STUB(3) OTHER_HOOK_STUB(4)
        OTHER_HOOK_STUB(5));

namespace {

void (*const hooks[OtherEntryCount])() = {OtherHook0, OtherHook1, OtherHook2, OtherHook3, OtherHook4, OtherHook5};

constexpr int CreateDeviceSlot = 16;
constexpr int ResetSlot = 16;
constexpr int PresentSlot = 17;
constexpr int EndSceneSlot = 42;
constexpr uint32_t TrampolineSize = 64;

struct OtherState {
    CodePatch patches[OtherEntryCount];
    int order[OtherEntryCount];  // the entries in the order they were hooked
    int hooked = 0;
    uint8_t* trampolines = nullptr;
};
OtherState state;

// Where each entry is: its code, and for the methods the table slot that
// points to it, as found on a throw-away device.
struct Found {
    uint8_t* code[OtherEntryCount] = {};
    void** slot[OtherEntryCount] = {};
};

using Create9 = IDirect3D9*(WINAPI*)(UINT);

HRESULT MakeThrowawayDevice(Found* found) {
    HMODULE d3d9 = GetModuleHandleA("d3d9.dll");
    Create9 create =
        d3d9 ? reinterpret_cast<Create9>(reinterpret_cast<void*>(GetProcAddress(d3d9, "Direct3DCreate9"))) : nullptr;
    if (!create) return E_FAIL;
    HWND window = CreateWindowExA(0, "STATIC", "other plugin", WS_OVERLAPPED, 0, 0, 64, 64, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    IDirect3D9* direct3d = create(D3D_SDK_VERSION);
    if (!direct3d || !window) {
        if (direct3d) direct3d->Release();
        if (window) DestroyWindow(window);
        return E_FAIL;
    }
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.Windowed = TRUE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    IDirect3DDevice9* device = nullptr;
    HRESULT result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                            &parameters, &device);
    if (found) {
        found->code[OtherDirect3DCreate9] = reinterpret_cast<uint8_t*>(create);
        void** table = *reinterpret_cast<void***>(direct3d);
        found->slot[OtherCreateDevice] = &table[CreateDeviceSlot];
        if (device) {
            void** methods = *reinterpret_cast<void***>(device);
            found->slot[OtherReset] = &methods[ResetSlot];
            found->slot[OtherPresent] = &methods[PresentSlot];
            found->slot[OtherEndScene] = &methods[EndSceneSlot];
        }
        for (int entry = 0; entry < OtherEntryCount; ++entry)
            if (found->slot[entry]) found->code[entry] = static_cast<uint8_t*>(*found->slot[entry]);
    }
    if (device) device->Release();
    direct3d->Release();
    DestroyWindow(window);
    return result;
}

}  // namespace

extern "C" __declspec(dllexport) int32_t __cdecl OtherHook(const OtherPlan* plan) {
    Found found;
    if (FAILED(MakeThrowawayDevice(&found))) return -1;
    found.code[OtherHostEndScene] = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(plan->hostEndScene));
    if (!state.trampolines)
        state.trampolines = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    if (!state.trampolines) return -1;

    for (int entry = 0; entry < OtherEntryCount; ++entry) {
        const OtherStyle style = plan->styles[entry];
        if (style == OtherNotHooked) continue;
        CodePatch& patch = state.patches[entry];
        const void* hook = reinterpret_cast<const void*>(hooks[entry]);
        bool placed = false;
        if (style == OtherTableSwap && found.slot[entry]) {
            placed = SwapSlot(found.slot[entry], hook, &otherOriginals[entry], &patch);
        } else if (found.code[entry]) {
            placed = PatchCode(found.code[entry], hook, style == OtherTableSwap ? OtherInlineJump : style,
                               state.trampolines + entry * TrampolineSize, &otherOriginals[entry], &patch);
        }
        if (!placed) return -1 - entry;
        state.order[state.hooked++] = entry;
    }
    return 0;
}

extern "C" __declspec(dllexport) void __cdecl OtherUnhook() {
    while (state.hooked > 0) {
        CodePatch& patch = state.patches[state.order[--state.hooked]];
        Unpatch(patch);
        patch = CodePatch();
    }
}

extern "C" __declspec(dllexport) uint32_t __cdecl OtherCalls(OtherEntry entry) { return otherCounts[entry]; }

extern "C" __declspec(dllexport) OtherStyle __cdecl OtherStyleUsed(OtherEntry entry) {
    return state.patches[entry].style;
}

extern "C" __declspec(dllexport) int32_t __cdecl OtherPatchOf(OtherEntry entry, OtherPatch* out) {
    const CodePatch& patch = state.patches[entry];
    if (!patch.at) return -1;
    out->at = patch.at;
    out->size = patch.size < sizeof out->bytes ? patch.size : sizeof out->bytes;
    for (uint32_t i = 0; i < out->size; ++i) out->bytes[i] = patch.written[i];
    return 0;
}

// What an overlay injected into a running game does on a thread of its own:
// a device made only to be thrown away.
extern "C" __declspec(dllexport) int32_t __cdecl OtherThrowawayDevice() { return MakeThrowawayDevice(nullptr); }

// A plugin unloaded with its hooks still in place takes them out first; the
// trampolines go with the process, as calls may still run through them.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) OtherUnhook();
    return TRUE;
}
