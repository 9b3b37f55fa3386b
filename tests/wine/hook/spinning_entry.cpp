// The assembly behind spinning_entry.h.
#include "spinning_entry.h"

extern "C" {
std::atomic<void*> spinTrampoline{nullptr};
uint32_t spinHookCalls = 0;
}

static_assert(sizeof(std::atomic<void*>) == 4, "the hook jumps through the pointer as it stands");

asm(R"(
    .text

    .globl _SpinTarget
    .p2align 4
_SpinTarget:
    .byte 0x90, 0x90, 0x90, 0x90, 0x90
    movl    4(%esp), %eax
    leal    1(%eax,%eax), %eax
    ret

    .globl _SpinHook
    .globl _SpinHookEnd
    .p2align 4
_SpinHook:
    incl    _spinHookCalls
    jmp     *_spinTrampoline
_SpinHookEnd:
    int3
)");
