// The version resource of the shipped DLL, as Windows shows it in the file's
// properties.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <morvel_version.h>  // made by CMake in the build

namespace {

// The DLL is built beside this program.
std::string PluginPath() {
    char path[MAX_PATH] = {};
    // A null module means the running program itself, so the result does not depend on the working
    // directory.
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    // Keeps the last separator: "C:\t\a.exe" has it at 4, and the first 5 characters are "C:\t\".
    // With no separator, npos + 1 wraps to 0 and the bare DLL name remains.
    return folder.substr(0, folder.find_last_of("\\/") + 1) + "MorvelPlugin.dll";
}

using SizeProc = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using InfoProc = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using QueryProc = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

TEST(VersionInfo, NamesTheProductItsVersionAndWhatItIs) {
    HMODULE library = LoadLibraryA("version.dll");
    ASSERT_NE(library, nullptr);
    auto size = reinterpret_cast<SizeProc>(reinterpret_cast<void*>(GetProcAddress(library, "GetFileVersionInfoSizeA")));
    auto info = reinterpret_cast<InfoProc>(reinterpret_cast<void*>(GetProcAddress(library, "GetFileVersionInfoA")));
    auto query = reinterpret_cast<QueryProc>(reinterpret_cast<void*>(GetProcAddress(library, "VerQueryValueA")));
    ASSERT_TRUE(size && info && query);

    const std::string path = PluginPath();
    // Zero means that the file or its version resource was not found, so the path is printed with
    // the failure.
    DWORD bytes = size(path.c_str(), nullptr);
    ASSERT_GT(bytes, 0u) << path;
    std::vector<char> block(bytes);
    ASSERT_TRUE(info(path.c_str(), 0, bytes, block.data()));

    auto text = [&](const char* name) {
        void* value = nullptr;
        UINT length = 0;
        // The strings sit under one language and code page block; a resource built with another
        // block would read as "(none)" throughout.
        std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
        if (!query(block.data(), key.c_str(), &value, &length) || !value) return std::string("(none)");
        // The value points into block, so it is copied into a string of its own.
        return std::string(static_cast<const char*>(value));
    };
    EXPECT_EQ(text("ProductName"), "MorvelPlugin");
    EXPECT_EQ(text("ProductVersion"), MORVEL_VERSION);
    EXPECT_EQ(text("FileVersion"), MORVEL_VERSION);
    EXPECT_NE(text("FileDescription").find("Tarnwick"), std::string::npos);

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root key gives the fixed binary part, which is stored apart from the strings and could
    // disagree with them. The pointer also leads into block.
    ASSERT_TRUE(query(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    const unsigned words[] = {MORVEL_VERSION_WORDS};
    // Each half packs two 16-bit words, the higher first: 1, 2, 3, 0 gives 0x00010002 here and
    // 0x00030000 below.
    EXPECT_EQ(fixed->dwFileVersionMS, (words[0] << 16) | words[1]);
    EXPECT_EQ(fixed->dwFileVersionLS, (words[2] << 16) | words[3]);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    FreeLibrary(library);
}

}  // namespace
