#pragma once
// Inline detours: a jump written over the first bytes of a function, and a
// trampoline that runs the displaced instructions and jumps back behind them.
#include <cstdint>

// The jump written at a detoured entry.
enum PatchKind : int32_t {
    PatchNearJump = 0,         // E9 rel32
    PatchPushReturn = 1,       // 68 imm32 C3: push the hook's address, return to it
    PatchNopNearJump = 2,      // 90 E9 rel32
    PatchTwoNopsNearJump = 3,  // 90 90 E9 rel32
    PatchCarrySetJump = 4,     // F9 0F 82 rel32: set carry, jump if carry
    PatchCarryClearJump = 5,   // F8 0F 83 rel32: clear carry, jump if no carry
};

// A trampoline is the saved window, E9 rel32 back to the entry behind the
// window, and the end mark CC 90 C3 by which RemoveDetour finds that jump.
constexpr uint32_t TrampolineOverhead = 8;
// The end mark is looked for up to this offset, so the widest window that can
// still be removed is 64 - 5 bytes.
constexpr uint32_t EndMarkLastOffset = 64;
constexpr uint32_t WidestWindow = EndMarkLastOffset - 5;

// 5, 6 or 7 bytes for the kinds above, 0 for any other kind.
uint32_t PatchLength(PatchKind kind);

// The bytes of a window of windowSize bytes at entry after a detour to hook:
// the kind's jump, then 0x90 up to windowSize. Returns false, writing nothing,
// for a kind without a patch or a window too small for it. Addresses are the
// 32-bit addresses the jump is computed from.
bool ComposePatch(PatchKind kind, uint32_t entry, uint32_t hook, uint32_t windowSize, uint8_t* window);

// The windowSize + TrampolineOverhead bytes of a trampoline at address
// trampoline for the saved window of the entry.
void ComposeTrampoline(const uint8_t* saved, uint32_t windowSize, uint32_t entry, uint32_t trampoline,
                       uint8_t* out);

// Redirects entry to hook and returns the trampoline, or null with the entry
// untouched. A size of 0 measures the window over whole movable instructions;
// any other size is taken as the caller's promise that it ends on an
// instruction boundary and is at least the kind's PatchLength.
void* Detour(void* entry, const void* hook, PatchKind kind, uint32_t size);

// Puts the saved window back and frees the trampoline: 1 when the entry has
// been restored, 0 (trampoline kept, nothing changed) otherwise.
int32_t RemoveDetour(void* trampoline);
