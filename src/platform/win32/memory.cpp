// Code memory over Win32. Trampolines come from pages of executable memory cut
// into fixed slots, so that the three detours of the plugin share one page
// instead of taking an allocation of 64 KB of address space each.
#include <windows.h>

#include "platform/memory.h"

namespace {

constexpr size_t PageSize = 4096;
constexpr size_t SlotsPerPage = PageSize / ExecutableSlotSize;
constexpr size_t MaxPages = 8;
// A free slot is filled with INT3, so that a call into a freed trampoline
// stops at once instead of running stale code.
constexpr BYTE Breakpoint = 0xCC;

static_assert(SlotsPerPage <= 32, "a page's slots are kept in one 32-bit mask");

struct SlotPage {
    BYTE* base;
    DWORD usedSlots;  // bit i: slot i is handed out
};

SlotPage pages[MaxPages];

void* TakeSlot(SlotPage* page) {
    for (size_t slot = 0; slot < SlotsPerPage; ++slot) {
        DWORD bit = DWORD(1) << slot;
        if (page->usedSlots & bit) continue;
        page->usedSlots |= bit;
        return page->base + slot * ExecutableSlotSize;
    }
    return nullptr;
}

}  // namespace

bool MakeCodeWritable(void* address, size_t size, uint32_t* previousProtection) {
    DWORD previous = 0;
    if (!VirtualProtect(address, size, PAGE_EXECUTE_READWRITE, &previous)) return false;
    *previousProtection = previous;
    return true;
}

bool RestoreCodeProtection(void* address, size_t size, uint32_t previousProtection) {
    DWORD ignored = 0;
    BOOL restored = VirtualProtect(address, size, previousProtection, &ignored);
    // Other threads must not run stale instructions from the window, whether
    // or not the protection came back.
    FlushInstructionCache(GetCurrentProcess(), address, size);
    return restored != 0;
}

void* AllocateExecutable(size_t size) {
    if (size == 0 || size > ExecutableSlotSize) return nullptr;
    for (SlotPage& page : pages) {
        if (page.base) {
            if (void* slot = TakeSlot(&page)) return slot;
        }
    }
    for (SlotPage& page : pages) {
        if (page.base) continue;
        void* base = VirtualAlloc(nullptr, PageSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
        if (!base) return nullptr;
        FillMemory(base, PageSize, Breakpoint);
        page.base = static_cast<BYTE*>(base);
        page.usedSlots = 0;
        return TakeSlot(&page);
    }
    return nullptr;
}

void FreeExecutable(void* block) {
    if (!block) return;
    BYTE* address = static_cast<BYTE*>(block);
    for (SlotPage& page : pages) {
        if (!page.base || address < page.base || address >= page.base + PageSize) continue;
        size_t offset = static_cast<size_t>(address - page.base);
        if (offset % ExecutableSlotSize != 0) return;
        DWORD bit = DWORD(1) << (offset / ExecutableSlotSize);
        if (!(page.usedSlots & bit)) return;
        FillMemory(address, ExecutableSlotSize, Breakpoint);
        page.usedSlots &= ~bit;
        // The library may be unloaded while the game goes on: an empty page
        // goes back to the system.
        if (page.usedSlots == 0) {
            VirtualFree(page.base, 0, MEM_RELEASE);
            page.base = nullptr;
        }
        return;
    }
}
