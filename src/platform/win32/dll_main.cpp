// The library's entry point. Everything the plugin sets up happens inside the
// host's call of the export; only the unload needs the entry point.
#include <windows.h>

#include "plugin/export.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) TeardownPlugin();
    return TRUE;
}
