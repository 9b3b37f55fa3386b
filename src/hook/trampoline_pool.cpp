// Slots of TrampolineSlotSize bytes in up to MaxPages pages of the platform's
// code memory, with a record beside each slot.
#include "hook/trampoline_pool.h"

#include <cstddef>
#include <cstring>

#include "hook/spin_lock.h"
#include "platform/memory.h"

namespace {

constexpr uint32_t SlotsPerPage = CodePageSize / TrampolineSlotSize;
constexpr uint32_t MaxPages = 8;
constexpr uint8_t Breakpoint = 0xCC;

// Slot numbers are used as shift counts on a uint32_t, and a shift by 32 or more is undefined. A
// 4096-byte page of 128-byte slots gives 32, which just fits.
static_assert(SlotsPerPage <= 32, "a page's slots are kept in one 32-bit mask");

// A null base marks an entry without a page; its usedSlots is then 0.
struct SlotPage {
    uint8_t* base;
    uint32_t usedSlots;  // bit i: slot i is handed out
    TrampolineRecord records[SlotsPerPage];
};

struct TrampolinePool {
    SpinLock lock;
    SlotPage pages[MaxPages];
};

// Static storage starts zeroed, so no entry has a page until the first slot is taken.
TrampolinePool pool;

// Hands out the lowest free slot, or null when the page is full. The caller holds the pool's lock
// and has made sure that base is set.
void* TakeSlot(SlotPage& page, const TrampolineRecord& record) {
    for (uint32_t slot = 0; slot < SlotsPerPage; ++slot) {
        const uint32_t bit = uint32_t(1) << slot;
        if (page.usedSlots & bit) continue;
        page.usedSlots |= bit;
        page.records[slot] = record;
        return page.base + slot * TrampolineSlotSize;
    }
    return nullptr;
}

// The page and slot number of a slot that is handed out, or null.
SlotPage* PageOf(const void* trampoline, uint32_t* slot) {
    const uint8_t* address = static_cast<const uint8_t*>(trampoline);
    for (SlotPage& page : pool.pages) {
        if (!page.base || address < page.base || address >= page.base + CodePageSize) continue;
        const size_t offset = static_cast<size_t>(address - page.base);
        // Only a slot's first byte counts: offset 256 is slot 2, while 300 leaves a remainder of
        // 44 and is refused.
        if (offset % TrampolineSlotSize != 0) return nullptr;
        *slot = static_cast<uint32_t>(offset / TrampolineSlotSize);
        return (page.usedSlots & (uint32_t(1) << *slot)) ? &page : nullptr;
    }
    return nullptr;
}

}  // namespace

uint32_t TrampolineOffsetOf(const TrampolineRecord& record, uint32_t windowOffset) {
    for (uint32_t i = 0; i < record.placeCount && i <= TrampolineSlotSize; ++i) {
        if (record.places[i].windowOffset == windowOffset) return record.places[i].trampolineOffset;
    }
    return NoMatchingOffset;
}

uint32_t WindowOffsetOf(const TrampolineRecord& record, uint32_t trampolineOffset) {
    for (uint32_t i = 0; i < record.placeCount && i <= TrampolineSlotSize; ++i) {
        if (record.places[i].trampolineOffset == trampolineOffset) return record.places[i].windowOffset;
    }
    return NoMatchingOffset;
}

void* TrampolineAddressOf(const TrampolineRecord& record, const void* trampoline, const void* address) {
    const uint8_t* at = static_cast<const uint8_t*>(address);
    if (!record.window || at < record.window || at > record.window + record.savedLength) return nullptr;
    const uint32_t offset = TrampolineOffsetOf(record, static_cast<uint32_t>(at - record.window));
    if (offset == NoMatchingOffset) return nullptr;
    return const_cast<uint8_t*>(static_cast<const uint8_t*>(trampoline)) + offset;
}

void* WindowAddressOf(const TrampolineRecord& record, const void* trampoline, const void* address) {
    const uint8_t* at = static_cast<const uint8_t*>(address);
    const uint8_t* start = static_cast<const uint8_t*>(trampoline);
    if (!record.window || at < start || at >= start + TrampolineSlotSize) return nullptr;
    const uint32_t offset = WindowOffsetOf(record, static_cast<uint32_t>(at - start));
    if (offset == NoMatchingOffset) return nullptr;
    return record.window + offset;
}

void* TakeTrampolineSlot(void* entry, uint32_t savedLength) {
    TrampolineRecord record = {};
    record.entry = entry;
    record.savedLength = savedLength;
    record.window = static_cast<uint8_t*>(entry);
    return TakeTrampolineSlot(record);
}

void* TakeTrampolineSlot(const TrampolineRecord& record) {
    SpinGuard guard(pool.lock);
    for (SlotPage& page : pool.pages) {
        if (page.base) {
            if (void* slot = TakeSlot(page, record)) return slot;
        }
    }
    for (SlotPage& page : pool.pages) {
        if (page.base) continue;
        void* base = AllocateCodePage();
        if (!base) return nullptr;
        std::memset(base, Breakpoint, CodePageSize);
        page.base = static_cast<uint8_t*>(base);
        page.usedSlots = 0;
        return TakeSlot(page, record);
    }
    return nullptr;
}

bool FindTrampolineSlot(const void* trampoline, TrampolineRecord* record) {
    SpinGuard guard(pool.lock);
    uint32_t slot = 0;
    const SlotPage* page = PageOf(trampoline, &slot);
    if (!page) return false;
    *record = page->records[slot];
    return true;
}

void GiveBackTrampolineSlot(void* trampoline) {
    SpinGuard guard(pool.lock);
    uint32_t slot = 0;
    SlotPage* page = PageOf(trampoline, &slot);
    if (!page) return;
    std::memset(trampoline, Breakpoint, TrampolineSlotSize);
    page->usedSlots &= ~(uint32_t(1) << slot);
    page->records[slot] = {};
    // The library may be unloaded while the game goes on: an empty page goes
    // back to the system.
    if (page->usedSlots == 0) {
        FreeCodePage(page->base);
        // Frees the entry for a later page and keeps PageOf from matching addresses in the one
        // just released.
        page->base = nullptr;
    }
}

uint32_t TrampolineSlotsInUse() {
    SpinGuard guard(pool.lock);
    uint32_t used = 0;
    for (const SlotPage& page : pool.pages) {
        // Each round clears the lowest set bit, so binary 1011 goes to 1010, 1000, 0 and counts
        // three. Entries without a page add nothing.
        for (uint32_t bits = page.usedSlots; bits; bits &= bits - 1) ++used;
    }
    return used;
}
