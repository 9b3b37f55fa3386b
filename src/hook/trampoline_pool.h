#pragma once
// The trampolines' memory: fixed slots cut from pages of executable memory,
// so that the plugin's few detours share one page instead of taking 64 KB of
// address space each. Beside each slot the pool keeps the record of the
// detour it serves, from which the entry is restored and by which a thread
// stopped in a window or a trampoline is moved to the matching place in the
// other. Safe to call from several threads.
#include <cstdint>

constexpr uint32_t TrampolineSlotSize = 128;

// One instruction of a detour's window and where the code that stands in for
// it begins in the trampoline. Both offsets count from the start of their
// block (the window, the trampoline).
struct InstructionPlace {
    uint8_t windowOffset;
    uint8_t trampolineOffset;
};

// What the pool knows of a slot that is handed out. A window holds whole
// instructions, at most TrampolineSlotSize bytes of them, so every array
// below has room for the widest window.
struct TrampolineRecord {
    void* entry;           // the detoured function's entry
    uint32_t savedLength;  // the window's length: the bytes the patch covers
    // Where the patch stands: the entry itself, or, when the entry begins
    // with a hot-patch short jump into the padding before it, the 5-byte jump
    // of another hook that the short jump leads to.
    uint8_t* window;
    uint8_t original[TrampolineSlotSize];  // the window as it was: what restoring writes back
    uint8_t patch[TrampolineSlotSize];     // the window as this plugin wrote it
    // The window's instructions in order, each with the offset of its code in
    // the trampoline. When the trampoline ends in a jump back behind the
    // window, a last place pairs the window's end (savedLength) with that
    // jump; a window that ends in an unconditional jump has no such place.
    uint32_t placeCount;
    InstructionPlace places[TrampolineSlotSize + 1];
};

// The answer of the two offset maps below where no instruction matches.
constexpr uint32_t NoMatchingOffset = 0xFFFFFFFF;

// The trampoline offset at which a thread stopped windowOffset bytes into
// the window goes on once the window is rewritten: where the code for the
// instruction that begins there starts, or the jump back for the window's
// end. NoMatchingOffset inside an instruction or beyond the window.
// Reads only the record: no lock, safe while other threads are suspended.
uint32_t TrampolineOffsetOf(const TrampolineRecord& record, uint32_t windowOffset);

// The reverse: the window offset of the instruction whose code begins
// trampolineOffset bytes into the trampoline (the window's end for the jump
// back). NoMatchingOffset for any other offset, such as the second half of a
// conditional jump's longer form, whose thread has already decided where it
// goes and must finish in the trampoline. Reads only the record.
uint32_t WindowOffsetOf(const TrampolineRecord& record, uint32_t trampolineOffset);

// The same maps by address, for a detour whose trampoline stands at
// trampoline: the trampoline address for a thread stopped at address in the
// window, and the window address for one stopped at address in the
// trampoline's code. Null where the offset maps give NoMatchingOffset, and
// for an address outside the block. Read only the record.
void* TrampolineAddressOf(const TrampolineRecord& record, const void* trampoline, const void* address);
void* WindowAddressOf(const TrampolineRecord& record, const void* trampoline, const void* address);

// A free slot for the trampoline of a detour, recorded with the given record;
// null when the pool is full or no page can be had.
void* TakeTrampolineSlot(const TrampolineRecord& record);
// The same for a detour of entry whose savedLength bytes stand at the entry,
// with an empty map and no bytes recorded.
void* TakeTrampolineSlot(void* entry, uint32_t savedLength);

// The record of a slot that is handed out; false (record untouched) for
// anything else, null and addresses inside a slot included. Takes the pool's
// lock: copy the records you need before suspending other threads.
bool FindTrampolineSlot(const void* trampoline, TrampolineRecord* record);

// Gives a slot back; it is filled with INT3, so that a call into a freed
// trampoline stops at once instead of running stale code, and a page whose
// slots are all free goes back to the system. Anything that is not a slot
// handed out is ignored.
void GiveBackTrampolineSlot(void* trampoline);

// How many slots are handed out.
uint32_t TrampolineSlotsInUse();
