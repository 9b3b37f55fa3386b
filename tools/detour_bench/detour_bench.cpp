// Times a small function called directly, through its detour (the jump into
// the hook, the hook, the trampoline and the jump back) and through its
// trampoline alone, and prints nanoseconds per call. Each figure is the best
// of several rounds, so that a busy machine shows as noise, not as cost.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "hook/detour.h"

extern "C" int BenchTarget(int x);  // hot-patch entry; returns x + 1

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

}  // namespace

int main() {
    double direct = NanosecondsPerCall(BenchTarget);

    void* trampoline = Detour(reinterpret_cast<void*>(&BenchTarget), reinterpret_cast<void*>(&PassThroughHook),
                              PatchNearJump, 0);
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
    return 0;
}
