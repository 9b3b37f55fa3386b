/*
 * Records each lookup before searching the declared procedures in order, so that misses are listed
 * too. Both names must match exactly, letter case included, and the first match wins.
 */
#include "support/modules_double.h"

#include "platform/modules.h"

namespace modules_double {
std::vector<LoadedProcedure> loadedProcedures;
std::vector<std::string> lookups;

void Reset() {
    loadedProcedures.clear();
    lookups.clear();
}
}  // namespace modules_double

using namespace modules_double;

void* FindLoadedProcedure(const char* moduleName, const char* procedureName) {
    lookups.push_back(std::string(moduleName) + "!" + procedureName);
    for (const LoadedProcedure& loaded : loadedProcedures) {
        if (loaded.module == moduleName && loaded.procedure == procedureName) return loaded.address;
    }
    return nullptr;
}
