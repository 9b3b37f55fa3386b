// The library's entry point. Everything the plugin sets up happens inside the
// host's call of the export; only the unload needs the entry point.
#include <windows.h>

#include "plugin/export.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    // Unloaded while the game goes on (FreeLibrary): the patched entries must
    // lead back into the game's own code, and the drawing objects go with
    // the library. When the whole process ends (reserved is not null), its
    // other threads are already gone, Direct3D's own among them: releasing
    // objects then can wait forever, and the patched code dies with the
    // process anyway.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) TeardownPlugin();
    return TRUE;
}
