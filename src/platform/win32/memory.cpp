// Code memory over Win32: protection changes of code windows, and pages of
// executable memory for the trampoline pool.
#include <windows.h>

#include "platform/memory.h"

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

namespace {

// The protections under which code can be read and run.
bool ReadableCode(DWORD protection) {
    if (protection & (PAGE_GUARD | PAGE_NOACCESS)) return false;
    const DWORD kind = protection & 0xFF;
    return kind == PAGE_EXECUTE_READ || kind == PAGE_EXECUTE_READWRITE || kind == PAGE_EXECUTE_WRITECOPY;
}

}  // namespace

bool CodeIsMapped(const void* address, size_t size) {
    // Region by region: a window may straddle two regions of one image.
    const uint8_t* at = static_cast<const uint8_t*>(address);
    const uint8_t* const end = at + size;
    while (at < end) {
        MEMORY_BASIC_INFORMATION region = {};
        if (VirtualQuery(at, &region, sizeof region) != sizeof region) return false;
        if (region.State != MEM_COMMIT || !ReadableCode(region.Protect)) return false;
        const uint8_t* regionEnd = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
        if (regionEnd <= at) return false;
        at = regionEnd;
    }
    return true;
}

void* AllocateCodePage() {
    return VirtualAlloc(nullptr, CodePageSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
}

void FreeCodePage(void* page) {
    if (page) VirtualFree(page, 0, MEM_RELEASE);
}
