// Reads of the host's memory inside its own process.
#include <windows.h>

#include <cstring>

#include "platform/host_memory.h"

// Walks the range region by region; a size of 0 gives true without a query.
bool HostRangeReadable(uint32_t address, uint32_t size) {
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    // 64-bit sums keep a range near the top from wrapping: 0xFFFFFFF0 plus 0x20 ends at
    // 0x100000010.
    uint64_t at = address;
    const uint64_t end = at + size;
    while (at < end) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(reinterpret_cast<const void*>(static_cast<uintptr_t>(at)), &region, sizeof region) == 0)
            return false;
        // A guard page counts as unreadable, because touching it raises an exception.
        if (region.State != MEM_COMMIT || (region.Protect & PAGE_GUARD) || !(region.Protect & readable))
            return false;
        at = reinterpret_cast<uintptr_t>(region.BaseAddress) + static_cast<uint64_t>(region.RegionSize);
    }
    return true;
}

// memcpy allows addresses that are not 4-byte aligned.
uint32_t ReadHostWord(uint32_t address) {
    uint32_t word;
    std::memcpy(&word, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), sizeof word);
    return word;
}
