#pragma once
// Functions with known entry bytes, written in assembly so that the compiler
// cannot change them, and a caller that checks what a hooked member function
// receives.
#include <cstdint>

extern "C" {

// 8B FF 55 8B EC 8B 45 08 ...: mov edi, edi; push ebp; mov ebp, esp. 2x + 1.
int HotPatchTarget(int x);
// 55 8B EC 83 EC 10 8B 45 08 ...: push ebp; mov ebp, esp; sub esp, 16. 3x.
int FrameTarget(int x);
// 64 A1 18 00 00 00 C3: the thread environment block's own address.
uint32_t FsLoadTarget();
// Entries that must never be moved; the first three return 7.
int CallFirstTarget();       // E8: call
int JumpFirstTarget();       // E9: jmp
int ShortJumpFirstTarget();  // EB: jmp short
int ReturnFirstTarget();     // C3: ret

// Entries that another program hooked before the tests' detour. Each other
// hook counts its calls in otherHookCalls and goes on through a trampoline
// of its own, so the function still gives its result.
extern uint32_t otherHookCalls;
int OtherJumpTarget(int x);        // E9 to the other's hook, 90; resumes at entry + 6. 3x.
int OtherHotPatchTarget(int x);    // E9 in the padding, EB F9 at the entry; resumes at entry + 2. 2x + 1.
int OtherPushReturnTarget(int x);  // 68 imm32 C3; resumes at entry + 6. 3x.
int CallFirstHookTarget(int x);    // E8 to a hook that counts and returns, then the function. 2x + 1.
// 85 C0 78 04 8D 04 00: test eax, eax; js; lea. Takes x in EAX.
// -1 for x < 0, else 2x.
__attribute__((regparm(1))) int ConditionalFirstTarget(int x);

// What TestEndScene found when it was entered.
struct EndSceneSeen {
    uint32_t eax, edx, ebx, esi, edi, ecx;
    uint32_t callerFrame;    // the caller's EBP
    uint32_t entryStack;     // ESP on entry
    uint32_t returnAddress;
    uint32_t first, second;  // the two stack arguments
    uint32_t sequence;       // callSequence when it ran
    uint32_t calls;
};
extern EndSceneSeen endSceneSeen;
// Counted up by TestEndScene and by the tests' procs, to tell their order.
extern uint32_t callSequence;

// A member function of the host kind: the object in ECX, two stack
// arguments, callee pops them (ret 8). Entry 8B FF 55 8B EC. Returns
// first + second.
void TestEndScene();

// Calls entry as TestEndScene is called, with ECX = object, the arguments on
// the stack and every other register set to a known value:
// EAX 11111111, EDX 22222222, EBX 33333333, ESI 44444444, EDI 55555555,
// EBP 66666666. Returns what the call returned.
uint32_t CallEndScene(const void* entry, void* object, uint32_t first, uint32_t second);
// The address the call returns to.
void EndSceneReturnPoint();
// ESP just before the call, and just after the callee returned.
extern uint32_t endSceneCallerStack;
extern uint32_t endSceneStackAfter;
}
