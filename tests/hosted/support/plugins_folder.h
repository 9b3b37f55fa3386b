#pragma once
// The game's Plugins folder, filled with the libraries the build put beside
// this test library.
#include <initializer_list>
#include <string>

// Makes the Plugins folder, removes a settings file an earlier run left
// there, and copies the named libraries in; false when one could not be
// copied.
bool PreparePluginsFolder(std::initializer_list<const char*> libraries);

// Copies the named library from beside this test library into folder; false
// when it could not.
bool CopyBuiltLibrary(const char* library, const std::string& folder);
