#include "hosted/beside_others/plugins.h"

#include "hosted/beside_others/game.h"

namespace {

using CreatePlugin = void*(__cdecl*)(void* host);

std::string PluginsFolder() { return GameFolder() + "\\Plugins"; }

template <typename Function>
Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

int copies = 0;

constexpr DWORD kLeaveStubsMilliseconds = 50;

}  // namespace

const std::string& GameFolder() {
    static const std::string folder = [] {
        char path[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof path, path);
        return std::string(path);
    }();
    return folder;
}

std::string OwnFolder() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&OwnFolder), &self);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(self, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
}

bool InstallPlugins() {
    CreateDirectoryA(PluginsFolder().c_str(), nullptr);
    DeleteFileA((PluginsFolder() + "\\MorvelPlugin.cfg").c_str());
    return CopyFileA((OwnFolder() + "\\OtherPlugin.dll").c_str(), (PluginsFolder() + "\\OtherPlugin.dll").c_str(),
                     FALSE) != 0 &&
           GetFileAttributesA((OwnFolder() + "\\MorvelPlugin.dll").c_str()) != INVALID_FILE_ATTRIBUTES;
}

void* Morvel::Load() {
    const std::string folder = PluginsFolder() + "\\copy-" + std::to_string(++copies);
    const std::string path = folder + "\\MorvelPlugin.dll";
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!CopyFileA((OwnFolder() + "\\MorvelPlugin.dll").c_str(), path.c_str(), FALSE)) return nullptr;
    module_ = LoadLibraryA(path.c_str());
    CreatePlugin create = module_ ? Export<CreatePlugin>(module_, "TNW_CreatePlugin") : nullptr;
    plugin_ = create ? create(GameServices()) : nullptr;
    return plugin_;
}

void Morvel::Unload() {
    if (plugin_) DestroyPlugin(plugin_);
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
