#pragma once
// The plugin as the game drives it: loaded from Plugins\MorvelPlugin.dll in
// the working folder, created through TNW_CreatePlugin with the host's game
// services, called through the raw table of its plugin interface, destroyed
// through slot 0 and unloaded. Every call is traced.
#include <cstdint>

#include "host_game.h"

// Takes the entries of Direct3DCreate9, IDirect3D9::CreateDevice and the
// host's end-of-scene function as they are before any plugin touched them.
void RecordPristineEntries();
// Traces, for each of the three entries, whether it still holds its own bytes.
void TraceEntries(const char* when);

bool LoadPluginLibrary();
bool CreatePlugin(HostGameObject* host);
bool PluginCreated();

void PluginDrawMenuPage();
void PluginDrawResultsPage();
void PluginHandleMenuInput(int32_t key, bool up, bool down, bool left, bool right, bool select);
void PluginOnHostNotice(int32_t value);
void PluginOnStageStarted(int32_t value, const char* title, bool failed);
void PluginOnStageResults(float checkpoint1, float checkpoint2, float finish, const char* title);
void PluginOnHostReport(int32_t a, int32_t b, int32_t c);

void DestroyPlugin();
// Destroys the plugin if it still exists, frees the library and traces the
// three entries.
void UnloadPluginLibrary();
bool PluginLibraryLoaded();
