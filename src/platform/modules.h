#pragma once
// Procedures of modules that the process has already loaded, and the
// images of modules.
#include <cstdint>

// The address of the named procedure in the named module, or null when the
// module is not loaded or does not export it. The module is never loaded
// here: the plugin only hooks what the host itself uses.
void* FindLoadedProcedure(const char* moduleName, const char* procedureName);

// The image of the module that holds address: its first address and the one
// behind its last byte. False, nothing stored, when no module holds it.
bool ModuleImageOf(const void* address, uintptr_t* start, uintptr_t* end);

// Keeps the module that holds address mapped until the process ends,
// whatever unload requests follow: code that another hook leads into must
// stay. False when the platform refused.
bool PinModuleOf(const void* address);
