// Module and procedure lookup over Win32.
#include <windows.h>

#include "platform/modules.h"

namespace {

// The module that holds address, its reference count left as it is.
HMODULE ModuleAt(const void* address, DWORD extraFlags) {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | extraFlags;
    if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module)) return nullptr;
    return module;
}

}  // namespace

void* FindLoadedProcedure(const char* moduleName, const char* procedureName) {
    HMODULE module = GetModuleHandleA(moduleName);
    if (!module) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(module, procedureName));
}

bool ModuleImageOf(const void* address, uintptr_t* start, uintptr_t* end) {
    HMODULE module = ModuleAt(address, GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT);
    if (!module) return false;
    // A mapped image begins with its headers, which give its size.
    const uint8_t* base = reinterpret_cast<const uint8_t*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    *start = reinterpret_cast<uintptr_t>(base);
    *end = *start + headers->OptionalHeader.SizeOfImage;
    return true;
}

bool PinModuleOf(const void* address) { return ModuleAt(address, GET_MODULE_HANDLE_EX_FLAG_PIN) != nullptr; }
