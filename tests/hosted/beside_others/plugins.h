#pragma once
// The two plugins in the game's Plugins folder: the real MorvelPlugin.dll
// and OtherPlugin.dll, loaded and unloaded as the game does.
#include <windows.h>

#include <string>

#include "other_plugin/other_plugin.h"

// MorvelPlugin.dll, created through its export with the game's services.
// Each load takes a fresh copy of the DLL in a folder of its own under
// Plugins, so that every round starts from the plugin's state at load, also
// when an earlier copy keeps itself mapped after its unload.
class Morvel {
public:
    ~Morvel() { Unload(); }
    // The plugin object, or null.
    void* Load();
    // Destroys the plugin object and frees the library.
    void Unload();
    bool loaded() const { return module_ != nullptr; }
    void* plugin() const { return plugin_; }

private:
    HMODULE module_ = nullptr;
    void* plugin_ = nullptr;
};

// OtherPlugin.dll and its exports.
class Other {
public:
    ~Other() { Unload(); }
    bool Load();
    // Unhooks itself, then the library is freed.
    void Unload();
    bool loaded() const { return module_ != nullptr; }

    OtherHookFunction hook = nullptr;
    OtherUnhookFunction unhook = nullptr;
    OtherCallsFunction calls = nullptr;
    OtherStyleUsedFunction styleUsed = nullptr;
    OtherPatchFunction patchOf = nullptr;
    OtherThrowawayFunction throwaway = nullptr;

private:
    HMODULE module_ = nullptr;
};

// Copies OtherPlugin.dll into the game's Plugins folder; false when it or
// MorvelPlugin.dll is missing.
bool InstallPlugins();
