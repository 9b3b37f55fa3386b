// The stub that the host's end-of-scene call is detoured to. It is entered
// with ECX holding the host object and the host's return address on top of
// the stack. Layout of the stack while EndSceneFrame runs, from the saved
// frame pointer up: the eight registers of pushal (32 bytes), the flags
// (4 bytes), and the slot that receives the trampoline's address, which the
// final ret jumps to. The stack is aligned to 16 bytes for the call, because
// the host's code only promises 4.
asm(R"(
    .text
    .globl _EndSceneHook
    .p2align 4
_EndSceneHook:
    subl    $4, %esp
    pushfl
    pushal
    movl    %esp, %ebp
    andl    $-16, %esp
    subl    $12, %esp
    pushl   %ecx
    cld
    call    _EndSceneFrame
    movl    %ebp, %esp
    movl    %eax, 36(%esp)
    popal
    popfl
    ret
)");
