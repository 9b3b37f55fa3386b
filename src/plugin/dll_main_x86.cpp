// The library's entry point. Everything the plugin sets up happens inside the
// host's call of the export; only the unload needs the entry point.
#include <cstdint>

#include "platform/calling_convention.h"
#include "plugin/export.h"

namespace {

// The reason the loader gives when it unloads the library (DLL_PROCESS_DETACH).
constexpr uint32_t ProcessDetach = 0;

}  // namespace

// The loader finds it by name, with the signature of the platform's DllMain.
extern "C" int MORVEL_STDCALL DllMain(void* instance, uint32_t reason, void* reserved) {
    // Unloaded while the game goes on (FreeLibrary): the patched entries must
    // lead back into the game's own code, and the drawing objects go where no
    // frame can be drawing with them. This runs under the loader's lock: a
    // thread of the game that needs it cannot finish while this one waits, so
    // the teardown's waits are bounded, and what a call still running needs
    // stays. When the whole process ends (reserved is not null), its other
    // threads are already gone, Direct3D's own among them: nothing is waited
    // for or released then, as releasing objects can wait forever, and the
    // patched code dies with the process anyway.
    if (reason == ProcessDetach && reserved == nullptr) TeardownPlugin();
    return 1;
}
