// The assembly behind fixtures.h. Entries that tests compare byte for byte
// are spelled as bytes, so that no assembler picks another encoding.
#include "fixtures.h"

#include <cstddef>

extern "C" {
EndSceneSeen endSceneSeen;
uint32_t callSequence;
uint32_t otherHookCalls;
uint32_t endSceneCallerStack;
uint32_t endSceneStackAfter;
// Kept in memory, as the caller's frame is below, because CallEndScene fills the registers with
// known values before the call. Being single variables, they serve one call at a time.
const void* endSceneCallTarget;
uint32_t endSceneCallerFrame;
}

// Six four-byte registers come first, which puts callerFrame at 24. A field added or moved without
// changing the assembly stops the build here.
static_assert(offsetof(EndSceneSeen, callerFrame) == 24, "the assembly stores by these offsets");
static_assert(offsetof(EndSceneSeen, sequence) == 44, "the assembly stores by these offsets");
static_assert(offsetof(EndSceneSeen, calls) == 48, "the assembly stores by these offsets");

asm(R"(
    .text

    .globl _HotPatchTarget
    .p2align 4
_HotPatchTarget:
    .byte 0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08
    leal    1(%eax,%eax), %eax
    popl    %ebp
    ret

    .globl _FrameTarget
    .p2align 4
_FrameTarget:
    .byte 0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10, 0x8B, 0x45, 0x08
    leal    (%eax,%eax,2), %eax
    leave
    ret

    .globl _FsLoadTarget
    .p2align 4
_FsLoadTarget:
    .byte 0x64, 0xA1, 0x18, 0x00, 0x00, 0x00
    ret

    .p2align 4
ReturnSeven:
    movl    $7, %eax
    ret

    .globl _CallFirstTarget
    .p2align 4
_CallFirstTarget:
    .byte 0xE8
    .long ReturnSeven - . - 4
    ret

    .globl _JumpFirstTarget
    .p2align 4
_JumpFirstTarget:
    .byte 0xE9
    .long ReturnSeven - . - 4

    .globl _ShortJumpFirstTarget
    .p2align 4
_ShortJumpFirstTarget:
    .byte 0xEB, 0x00
    movl    $7, %eax
    ret

    .globl _ReturnFirstTarget
    .p2align 4
_ReturnFirstTarget:
    ret
    .byte 0x90, 0x90, 0x90, 0x90, 0x90, 0x90

    .globl _OtherJumpTarget
    .p2align 4
_OtherJumpTarget:
    .byte 0xE9
    .long OtherJumpHook - . - 4
    .byte 0x90
OtherJumpResume:
    leal    (%eax,%eax,2), %eax
    popl    %ebp
    ret
OtherJumpHook:
    incl    _otherHookCalls
    .byte 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08
    jmp     OtherJumpResume

    .p2align 4
    .byte 0xE9
    .long OtherHotPatchHook - . - 4
    .globl _OtherHotPatchTarget
_OtherHotPatchTarget:
    .byte 0xEB, 0xF9
OtherHotPatchResume:
    .byte 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08
    leal    1(%eax,%eax), %eax
    popl    %ebp
    ret
OtherHotPatchHook:
    incl    _otherHookCalls
    jmp     OtherHotPatchResume

    .globl _OtherPushReturnTarget
    .p2align 4
_OtherPushReturnTarget:
    .byte 0x68
    .long OtherPushReturnHook
    .byte 0xC3
OtherPushReturnResume:
    movl    8(%ebp), %eax
    leal    (%eax,%eax,2), %eax
    leave
    ret
OtherPushReturnHook:
    incl    _otherHookCalls
    .byte 0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10
    jmp     OtherPushReturnResume

    .globl _CallFirstHookTarget
    .p2align 4
_CallFirstHookTarget:
    .byte 0xE8
    .long OtherCallHook - . - 4
    movl    4(%esp), %eax
    leal    1(%eax,%eax), %eax
    ret
OtherCallHook:
    incl    _otherHookCalls
    ret

    .globl _ConditionalFirstTarget
    .p2align 4
_ConditionalFirstTarget:
    .byte 0x85, 0xC0, 0x78, 0x04, 0x8D, 0x04, 0x00
    ret
    orl     $-1, %eax
    ret

    .globl _TestEndScene
    .p2align 4
_TestEndScene:
    .byte 0x8B, 0xFF, 0x55, 0x8B, 0xEC
    movl    %eax, _endSceneSeen+0
    movl    %edx, _endSceneSeen+4
    movl    %ebx, _endSceneSeen+8
    movl    %esi, _endSceneSeen+12
    movl    %edi, _endSceneSeen+16
    movl    %ecx, _endSceneSeen+20
    movl    (%ebp), %eax
    movl    %eax, _endSceneSeen+24
    leal    4(%ebp), %eax
    movl    %eax, _endSceneSeen+28
    movl    4(%ebp), %eax
    movl    %eax, _endSceneSeen+32
    movl    8(%ebp), %eax
    movl    %eax, _endSceneSeen+36
    movl    12(%ebp), %eax
    movl    %eax, _endSceneSeen+40
    incl    _callSequence
    movl    _callSequence, %eax
    movl    %eax, _endSceneSeen+44
    incl    _endSceneSeen+48
    movl    8(%ebp), %eax
    addl    12(%ebp), %eax
    popl    %ebp
    ret     $8

    .globl _CallEndScene
    .p2align 4
_CallEndScene:
    pushl   %ebp
    movl    %esp, %ebp
    pushl   %ebx
    pushl   %esi
    pushl   %edi
    movl    8(%ebp), %eax
    movl    %eax, _endSceneCallTarget
    movl    %ebp, _endSceneCallerFrame
    pushl   20(%ebp)
    pushl   16(%ebp)
    movl    12(%ebp), %ecx
    movl    %esp, _endSceneCallerStack
    movl    $0x11111111, %eax
    movl    $0x22222222, %edx
    movl    $0x33333333, %ebx
    movl    $0x44444444, %esi
    movl    $0x55555555, %edi
    movl    $0x66666666, %ebp
    call    *_endSceneCallTarget
    .globl _EndSceneReturnPoint
_EndSceneReturnPoint:
    movl    %esp, _endSceneStackAfter
    movl    _endSceneCallerFrame, %ebp
    leal    -12(%ebp), %esp
    popl    %edi
    popl    %esi
    popl    %ebx
    popl    %ebp
    ret
)");
