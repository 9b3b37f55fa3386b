#pragma once
// Loading, creating and saving the configuration file.
#include <cstdint>

#include "config/config_results.h"
#include "config/param_entry.h"
#include "platform/product_paths.h"

enum class ConfigAccess {
    Read,    // read the file into the line store, applying to the table's settings
    Write,   // write the rows, emptying the file first
};

// Once at start-up: the defaults, the scale and height derived from the
// host's screen height, then the file read into the settings, or created when
// missing. Returns Ok; LoadFailed when an existing file failed to load;
// CreateFailed when a missing file failed to be created.
ConfigResult LoadOrCreateConfig();

// After a change of the host's screen mode: MorvelScale and MorvelLayoutY
// follow a screen of this many lines as they did the host's screen at
// start-up, each where the file has no line for it and the menu has not
// changed it since it was last derived; one the file or the player set
// stays. Returns true when either changed.
bool FollowScreenHeight(int32_t height);

// Writes the line store, or the table when there is none; a setting of the
// menu that the store has no line for gets one first. The lines go to a file
// beside the target that replaces it only once it is complete, so a failed
// save leaves the file as it was; a read-only file is not replaced at all.
// Returns Ok; NoArgument, NoMemory, ReadOnly, PathTooLong,
// ReplaceFailed, or what writing the temporary file failed with.
ConfigResult SaveConfigFile(const char* path, ParamEntry* table);

// Reads the file into a fresh line store, applying its values to the table's
// settings; the store it replaces is kept when the load fails. Returns Ok;
// NoArgument, or what counting or reading the file failed with (a missing
// file is FileMissing).
ConfigResult LoadConfigFile(const char* path, ParamEntry* table);

// Opens the file, runs the reading pass with the table or the writing pass
// with the rows, and closes it. The file is read as bytes (the reader takes
// CR LF as a line end itself, and a Ctrl-Z byte is a character like any
// other) and written in text mode, so that lines end in CR LF on Windows.
// Returns NoArgument, OpenFailed or CloseFailed, else the pass's result.
ConfigResult OpenConfigFile(ConfigAccess access, const char* path, ParamEntry* rows);
