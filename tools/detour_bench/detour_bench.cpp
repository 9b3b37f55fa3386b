// Times a small function called directly, through its detour (the jump into
// the hook, the hook, the trampoline and the jump back) and through its
// trampoline alone, and a host-style end-of-scene member function called
// directly and through the hook chain (no render proc, so the figure is the
// chain's own cost per frame). Prints nanoseconds per call. Each figure is the
// best of several rounds, so that a busy machine shows as noise, not as cost.
#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <cstdio>

#include "hook/chain.h"
#include "hook/detour.h"

extern "C" int BenchTarget(int x);  // hot-patch entry; returns x + 1
// A member function of the host kind: the object in ECX, one stack argument
// that it pops (ret 4); returns the argument + 1.
extern "C" int BenchEndScene();
// Calls BenchEndScene's entry as the host does, with ECX = object.
extern "C" int __cdecl CallBenchEndScene(int (*entry)(), void* object, int x);

asm(R"(
    .text
    .globl _BenchTarget
    .p2align 4
_BenchTarget:
    .byte 0x8B, 0xFF, 0x55, 0x8B, 0xEC
    movl    8(%ebp), %eax
    incl    %eax
    popl    %ebp
    ret

    .globl _BenchEndScene
    .p2align 4
_BenchEndScene:
    .byte 0x8B, 0xFF, 0x55, 0x8B, 0xEC
    movl    8(%ebp), %eax
    incl    %eax
    popl    %ebp
    ret     $4

    .globl _CallBenchEndScene
    .p2align 4
_CallBenchEndScene:
    movl    8(%esp), %ecx
    pushl   12(%esp)
    call    *8(%esp)
    ret
)");

namespace {

constexpr int CallsPerRound = 20000000;
constexpr int Rounds = 5;

int (*volatile benchOriginal)(int) = nullptr;

int PassThroughHook(int x) { return benchOriginal(x); }

double NanosecondsPerCall(int (*volatile function)(int)) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double best = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        LARGE_INTEGER start, stop;
        int sum = 0;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < CallsPerRound; ++i) sum += function(i);
        QueryPerformanceCounter(&stop);
        volatile int sink = sum;
        (void)sink;
        double seconds = double(stop.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        double perCall = seconds * 1e9 / CallsPerRound;
        if (perCall < best) best = perCall;
    }
    return best;
}

int (*volatile endSceneEntry)() = nullptr;
uint8_t hostObject[512];

int EndSceneCall(int x) { return CallBenchEndScene(endSceneEntry, hostObject, x); }

// The chain on Wine's d3d9.dll, up to the end-scene detour: the figure of a
// frame that goes through it, against the same call without the chain.
bool MeasureFrames(double* direct, double* hooked) {
    endSceneEntry = BenchEndScene;
    *direct = NanosecondsPerCall(EndSceneCall);
    HWND window = CreateWindowA("STATIC", "detour bench", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    SetEndSceneAddress(reinterpret_cast<uint32_t>(&BenchEndScene));
    if (!window || InstallCreateHook() != ChainResult::Done) return false;
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3D) return false;
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.Windowed = TRUE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    IDirect3DDevice9* device = nullptr;
    direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                           &parameters, &device);
    bool detoured = reinterpret_cast<const uint8_t*>(&BenchEndScene)[0] == 0xE9 && EndSceneCall(41) == 42;
    if (detoured) *hooked = NanosecondsPerCall(EndSceneCall);
    RemoveHooks();
    if (device) device->Release();
    direct3D->Release();
    DestroyWindow(window);
    return detoured;
}

}  // namespace

int main() {
    double direct = NanosecondsPerCall(BenchTarget);

    void* trampoline = Detour(reinterpret_cast<void*>(&BenchTarget), reinterpret_cast<void*>(&PassThroughHook),
                              PatchKind::NearJump, 0);
    if (!trampoline) {
        std::printf("the benchmark's target could not be detoured\n");
        return 1;
    }
    benchOriginal = reinterpret_cast<int (*)(int)>(trampoline);
    if (BenchTarget(41) != 42 || benchOriginal(41) != 42) {
        std::printf("the detoured target gives a wrong result\n");
        return 1;
    }
    double detoured = NanosecondsPerCall(BenchTarget);
    double throughTrampoline = NanosecondsPerCall(reinterpret_cast<int (*)(int)>(trampoline));
    RemoveDetour(trampoline);

    std::printf("calls per round: %d, best of %d rounds\n", CallsPerRound, Rounds);
    std::printf("direct call:                  %6.2f ns\n", direct);
    std::printf("through the detour and hook:  %6.2f ns  (%+.2f ns)\n", detoured, detoured - direct);
    std::printf("through the trampoline alone: %6.2f ns  (%+.2f ns)\n", throughTrampoline, throughTrampoline - direct);

    double frameDirect = 0, frameHooked = 0;
    if (!MeasureFrames(&frameDirect, &frameHooked)) {
        std::printf("the end-of-scene call could not be hooked through the chain\n");
        return 1;
    }
    std::printf("end of scene, direct:         %6.2f ns\n", frameDirect);
    std::printf("end of scene, through chain:  %6.2f ns  (%+.2f ns)\n", frameHooked, frameHooked - frameDirect);
    return 0;
}
