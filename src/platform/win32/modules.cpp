// Module and procedure lookup over Win32.
#include <windows.h>

#include "platform/modules.h"

void* FindLoadedProcedure(const char* moduleName, const char* procedureName) {
    HMODULE module = GetModuleHandleA(moduleName);
    if (!module) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(module, procedureName));
}
