#include "hosted/support/folders.h"

#include <windows.h>

const std::string& GameFolder() {
    static const std::string folder = [] {
        char path[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof path, path);
        return std::string(path);
    }();
    return folder;
}

std::string PluginsFolder() { return GameFolder() + "\\Plugins"; }

std::string OwnFolder() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&OwnFolder), &self);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(self, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
}
