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

void* AllocateCodePage() {
    return VirtualAlloc(nullptr, CodePageSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
}

void FreeCodePage(void* page) {
    if (page) VirtualFree(page, 0, MEM_RELEASE);
}
