#pragma once
// The folders a hosted test works in: the game's, where the run began, with
// its Plugins folder, and this test library's own, where the build puts the
// libraries it loads.
#include <string>

// The working folder at the first call, taken before any scenario moves
// elsewhere.
const std::string& GameFolder();
std::string PluginsFolder();
std::string OwnFolder();
