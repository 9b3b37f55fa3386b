#pragma once
// The test double of module and procedure lookup: the procedures a test
// declares as loaded, and every lookup asked for.
#include <cstdint>
#include <string>
#include <vector>

namespace modules_double {

struct LoadedProcedure {
    std::string module;
    std::string procedure;
    void* address;
};

extern std::vector<LoadedProcedure> loadedProcedures;
// "module!procedure" of every lookup since the last Reset.
extern std::vector<std::string> lookups;

// The image ModuleImageOf reports for any address within it; none when
// imageEnd is 0.
extern uintptr_t imageStart;
extern uintptr_t imageEnd;
// The address of every PinModuleOf since the last Reset.
extern std::vector<const void*> pins;

void Reset();

}  // namespace modules_double
