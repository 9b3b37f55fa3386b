/*
 * Puts the plugin libraries in place and takes each through load, use and unload. Morvel loads a
 * new copy and creates the plugin object through its export, while Other only looks up exports for
 * the tests to call. Both unload in the same order: first whatever still needs the library's code,
 * then the library, then the pointers are cleared so that another Unload does nothing.
 */
#include "hosted/beside_others/plugins.h"

#include "hosted/support/folders.h"
#include "hosted/support/plugins_folder.h"
#include "hosted/support/raw_host.h"

namespace {

using CreatePlugin = void*(__cdecl*)(void* host);

template <typename Function>
Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Shared by all Morvel objects, so folder names (copy-1, copy-2) do not repeat within a run.
int copies = 0;

constexpr DWORD kLeaveStubsMilliseconds = 50;

}  // namespace

bool InstallPlugins() {
    return PreparePluginsFolder({"OtherPlugin.dll"}) &&
           GetFileAttributesA((OwnFolder() + "\\MorvelPlugin.dll").c_str()) != INVALID_FILE_ATTRIBUTES;
}

void* Morvel::Load() {
    const std::string folder = PluginsFolder() + "\\copy-" + std::to_string(++copies);
    const std::string path = folder + "\\MorvelPlugin.dll";
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!CopyBuiltLibrary("MorvelPlugin.dll", folder)) return nullptr;
    // The full path makes Windows load this copy even when another MorvelPlugin.dll is still
    // mapped.
    module_ = LoadLibraryA(path.c_str());
    CreatePlugin create = module_ ? Export<CreatePlugin>(module_, "TNW_CreatePlugin") : nullptr;
    plugin_ = create ? create(HostGameObject()) : nullptr;
    return plugin_;
}

void Morvel::Unload() {
    // The destructor's code lives in the library, so it has to run before FreeLibrary.
    if (plugin_) plugin_slots::DeletingDestructor(plugin_, 1);
    plugin_ = nullptr;
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
}

bool Other::Load() {
    module_ = LoadLibraryA((PluginsFolder() + "\\OtherPlugin.dll").c_str());
    if (!module_) return false;
    hook = Export<OtherHookFunction>(module_, "OtherHook");
    unhook = Export<OtherUnhookFunction>(module_, "OtherUnhook");
    calls = Export<OtherCallsFunction>(module_, "OtherCalls");
    styleUsed = Export<OtherStyleUsedFunction>(module_, "OtherStyleUsed");
    patchOf = Export<OtherPatchFunction>(module_, "OtherPatchOf");
    throwaway = Export<OtherThrowawayFunction>(module_, "OtherThrowawayDevice");
    // One missing export fails the load but leaves module_ set; Unload still frees it.
    return hook && unhook && calls && styleUsed && patchOf && throwaway;
}

void Other::Unload() {
    // The other plugin's hooks are plain stubs in its own code: a thread
    // that took one a moment before the unhook needs the time of a few
    // instructions to leave it before the library is unmapped.
    if (unhook) {
        unhook();
        Sleep(kLeaveStubsMilliseconds);
    }
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
    hook = nullptr;
    unhook = nullptr;
    calls = nullptr;
    styleUsed = nullptr;
    patchOf = nullptr;
    throwaway = nullptr;
}
