#include "folders.h"

#include <windows.h>

bool MakeFoldersFor(const std::string& path) {
    // Each separator ends a folder; a drive ("C:") or the root is there.
    for (size_t at = path.find_first_of("\\/", 1); at != std::string::npos; at = path.find_first_of("\\/", at + 1)) {
        const std::string folder = path.substr(0, at);
        if (folder.empty() || folder.back() == ':' || folder == "." || folder == "..") continue;
        if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return true;
}
