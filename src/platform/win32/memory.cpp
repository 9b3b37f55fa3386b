// Code memory over Win32.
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
    if (!VirtualProtect(address, size, previousProtection, &ignored)) return false;
    // Other threads must not run stale instructions from the window.
    FlushInstructionCache(GetCurrentProcess(), address, size);
    return true;
}

void* AllocateExecutable(size_t size) {
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
}

void FreeExecutable(void* block) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}
