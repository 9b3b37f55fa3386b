#pragma once
// The trampolines' memory: fixed slots cut from pages of executable memory,
// so that the plugin's few detours share one page instead of taking 64 KB of
// address space each. Beside each slot the pool keeps the record of the
// detour it serves (the entry and the length of the window saved there), from
// which the entry is restored. Safe to call from several threads.
#include <cstdint>

constexpr uint32_t TrampolineSlotSize = 128;

// What the pool knows of a slot that is handed out.
struct TrampolineRecord {
    void* entry;           // the detoured entry
    uint32_t savedLength;  // the window saved at the slot's start
};

// A free slot for the trampoline of a detour of entry, recorded with the
// saved length; null when the pool is full or no page can be had.
void* TakeTrampolineSlot(void* entry, uint32_t savedLength);

// The record of a slot that is handed out; false (record untouched) for
// anything else, null and addresses inside a slot included.
bool FindTrampolineSlot(const void* trampoline, TrampolineRecord* record);

// Gives a slot back; it is filled with INT3, so that a call into a freed
// trampoline stops at once instead of running stale code, and a page whose
// slots are all free goes back to the system. Anything that is not a slot
// handed out is ignored.
void GiveBackTrampolineSlot(void* trampoline);

// How many slots are handed out.
uint32_t TrampolineSlotsInUse();
