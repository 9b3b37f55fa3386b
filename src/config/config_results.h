#pragma once
// What the configuration layer's functions come to: one value per reason, so
// that a caller tells a missing file from a damaged one by value. The codes
// the host sees are made from these where a result leaves the layer (the
// export's start-up, the menu's boxes).
#include <cstdint>

enum class ConfigResult : int32_t {
    Ok = 0,          // done
    NoArgument,      // a path, file, table or rows argument is missing or empty
    FileMissing,     // no file at the path: the counting pass made the table the store, and the caller creates the file
    OpenFailed,      // the file exists but could not be opened, or a file could not be opened for writing
    CloseFailed,     // closing the file failed
    ReadFailed,      // a read error, a line the reader refuses, or a stream left in error
    NoStore,         // the reading pass has no store of its own: none, the table serving as one, or one too small
    StoreRefused,    // the file has more lines than a store holds, or no memory holds them
    NoMemory,        // no memory to add a setting's line to the store
    WriteFailed,     // a row failed to format, or a line failed to be written
    ReadOnly,        // the file is read-only: the player's wish that it stay as it is
    PathTooLong,     // the temporary file's path does not fit its buffer
    ReplaceFailed,   // the written temporary file could not take the file's place
    LoadFailed,      // at start-up the file exists but failed to load: "Configuration File can not be loaded."
    CreateFailed,    // at start-up the missing file failed to be created: "Configuration File can not be created."
};

inline bool Failed(ConfigResult result) { return result != ConfigResult::Ok; }
