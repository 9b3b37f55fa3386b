#include "hosted/support/plugins_folder.h"

#include <windows.h>

#include "hosted/support/folders.h"

bool PreparePluginsFolder(std::initializer_list<const char*> libraries) {
    CreateDirectoryA(PluginsFolder().c_str(), nullptr);
    DeleteFileA((PluginsFolder() + "\\MorvelPlugin.cfg").c_str());
    bool copied = true;
    for (const char* library : libraries) copied = CopyBuiltLibrary(library, PluginsFolder()) && copied;
    return copied;
}

bool CopyBuiltLibrary(const char* library, const std::string& folder) {
    const std::string name = std::string("\\") + library;
    return CopyFileA((OwnFolder() + name).c_str(), (folder + name).c_str(), FALSE) != 0;
}
