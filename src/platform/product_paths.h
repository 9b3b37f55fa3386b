#pragma once
// The files the plugin writes, both in the game's Plugins folder so that a
// player finds the log beside the settings it speaks of. Relative to the
// game's working folder, which the host sets to its own.
constexpr const char* ConfigPath = "./Plugins/MorvelPlugin.cfg";
constexpr const char* LogPath = "./Plugins/MorvelPlugin.log";
