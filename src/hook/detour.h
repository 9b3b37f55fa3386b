#pragma once
// Inline detours: a jump written over the first bytes of a function, and a
// trampoline that runs the displaced instructions and jumps back behind them.
#include <atomic>
#include <cstdint>

// The jump written at a detoured entry.
enum class PatchKind : int32_t {
    NearJump = 0,         // E9 rel32
    PushReturn = 1,       // 68 imm32 C3: push the hook's address, return to it
    NopNearJump = 2,      // 90 E9 rel32
    TwoNopsNearJump = 3,  // 90 90 E9 rel32
    CarrySetJump = 4,     // F9 0F 82 rel32: set carry, jump if carry
    CarryClearJump = 5,   // F8 0F 83 rel32: clear carry, jump if no carry
};

// Why a detour was not placed; the entry is untouched in every case.
enum class DetourRefusal : int32_t {
    None = 0,           // placed: the entry leads into the hook
    UnknownKind,        // the patch kind writes no jump
    NoAddress,          // the entry or the hook is null
    UnmovableCode,      // an instruction cannot run elsewhere (return, loop, unknown), or a jump ends the window early
    WindowTooSmall,     // a size was given that is below the kind's patch
    WindowTooWide,      // the moved window and the jump back do not fit a trampoline slot
    PoolFull,           // no trampoline slot could be had
    ProtectionRefused,  // the platform would not make the entry writable
    EntryNotMapped,     // the entry's code is not mapped (its module was unloaded): nothing was read
};

// What restoring an entry came to.
enum class RestoreResult : int32_t {
    Restored = 0,       // the window holds its original bytes again; free the trampoline once no call runs in it
    EntryChanged,       // another hook rewrote the window since: left as it is, the trampoline kept
    NotATrampoline,     // no detour of the pool has this trampoline: nothing changed
    ProtectionRefused,  // the platform would not make the window writable: the patch stands, trampoline kept
    EntryGone,          // the window's memory is no longer mapped as code (its module was unloaded): nothing
                        // to give back, nothing read; free the trampoline once no call runs in it
};

// A trampoline is the window's instructions, moved so that they run there
// (copied as they stand at an ordinary prologue), E9 rel32 back to the entry
// behind the window, and the end mark CC 90 C3; a window that ends in an
// unconditional jump needs no jump back. The pool's record beside the
// trampoline keeps the window's original bytes, the patch written over them
// and where, and where each instruction went, from which RestoreEntry
// restores the entry.
constexpr uint32_t TrampolineOverhead = 8;
constexpr uint32_t WidestWindow = 128 - TrampolineOverhead;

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

// Redirects entry to hook, over whatever another hook left there that can be
// moved: its jumps go to the same targets from the trampoline. When the
// entry begins with a hot-patch short jump, the 5-byte jump it leads to is
// replaced instead (see WindowOfEntry). The trampoline is stored in *trampoline before the
// jump to the hook is written, so that a call on another thread that takes
// the jump at once finds it; on a refusal *trampoline is left as it was. A
// size of 0 measures the window over whole movable instructions; any other
// size is taken as the caller's promise that it ends on an instruction
// boundary and is at least the kind's PatchLength.
DetourRefusal PlaceDetour(void* entry, const void* hook, PatchKind kind, uint32_t size,
                          std::atomic<void*>* trampoline);

// Whether the code that a detour of entry reads is mapped: the entry's first
// size bytes, and the hot-patch padding before it where they begin with a
// hot-patch short jump. Asked before any of it is read: a function that
// another program swapped into a table may be gone with its module.
bool EntryIsMapped(const void* entry, uint32_t size);

// PlaceDetour that returns the trampoline, or null when it was refused.
void* Detour(void* entry, const void* hook, PatchKind kind, uint32_t size);

// Puts the original bytes back into the window that the pool recorded for
// the trampoline, but only while the window holds exactly the patch this
// plugin wrote there: a hook placed over it later resumes at bytes of ours,
// and its own restore writes our patch back. The trampoline stays valid for
// calls still running through it in every case.
RestoreResult RestoreEntry(void* trampoline);
// Gives the trampoline's memory back; it must not be used afterwards.
void FreeTrampoline(void* trampoline);

// RestoreEntry, then FreeTrampoline once the entry is restored: 1 when it
// has been, 0 (trampoline kept, nothing changed) for any other result.
int32_t RemoveDetour(void* trampoline);
