#pragma once
// The library's one export, and the teardown that its entry point runs when
// the process unloads it.
#include "plugin/host_interfaces.h"

#if defined(_WIN32)
#define MORVEL_EXPORT extern "C" __declspec(dllexport)
#else
#define MORVEL_EXPORT extern "C"
#endif

// The host calls this once, after loading the library, with its game
// services; null tells it that the plugin cannot run.
MORVEL_EXPORT PluginInterface* TNW_CreatePlugin(HostGame* host);

// Restores the patched entries, waits for the calls still running through
// the hooks, then releases the panel's drawing objects; what a call that did
// not finish in time could still use is left in place, and that call
// releases the drawing objects when it leaves the hooks. Runs while the game
// goes on, under the loader's lock: every wait in it is bounded.
void TeardownPlugin();
