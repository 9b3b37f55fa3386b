/*
 * Answers module and procedure look-ups from what a test has put in the globals, and records what
 * was asked for. Nothing is loaded or pinned.
 */
#include "support/modules_double.h"

#include "platform/modules.h"

namespace modules_double {
std::vector<LoadedProcedure> loadedProcedures;
std::vector<std::string> lookups;
uintptr_t imageStart = 0;
uintptr_t imageEnd = 0;
std::vector<const void*> pins;

void Reset() {
    loadedProcedures.clear();
    lookups.clear();
    imageStart = 0;
    imageEnd = 0;
    pins.clear();
}
}  // namespace modules_double

using namespace modules_double;

void* FindLoadedProcedure(const char* moduleName, const char* procedureName) {
    // Recorded before the search, so failed look-ups are listed too.
    lookups.push_back(std::string(moduleName) + "!" + procedureName);
    for (const LoadedProcedure& loaded : loadedProcedures) {
        if (loaded.module == moduleName && loaded.procedure == procedureName) return loaded.address;
    }
    return nullptr;
}

bool ModuleImageOf(const void* address, uintptr_t* start, uintptr_t* end) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    // The end is exclusive. With both bounds at 0 no address passes, and the outputs stay
    // untouched.
    if (at < imageStart || at >= imageEnd) return false;
    *start = imageStart;
    *end = imageEnd;
    return true;
}

bool PinModuleOf(const void* address) {
    pins.push_back(address);
    return true;
}
