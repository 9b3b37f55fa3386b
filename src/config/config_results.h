#pragma once
// What the configuration layer's functions come to: one value per reason, so
// that a caller tells a missing file from a damaged one by value. The codes
// the host sees are made from these where a result leaves the layer (the
// export's start-up, the menu's boxes).
#include <cstdint>

enum class ConfigResult : int32_t {
    kOk = 0,         // done
    kNoArgument,     // a path, file, table or rows argument is missing or empty
    kFileMissing,    // no file at the path: the counting pass made the table the store, and the caller creates the file
    kOpenFailed,     // the file exists but could not be opened, or a file could not be opened for writing
    kCloseFailed,    // closing the file failed
    kReadFailed,     // a read error, a line the reader refuses, or a stream left in error
    kNoStore,        // the reading pass has no store of its own: none, the table serving as one, or one too small
    kStoreRefused,   // the file has more lines than a store holds, or no memory holds them
    kNoMemory,       // no memory to add a setting's line to the store
    kWriteFailed,    // a row failed to format, or a line failed to be written
    kReadOnly,       // the file is read-only: the player's wish that it stay as it is
    kPathTooLong,    // the temporary file's path does not fit its buffer
    kReplaceFailed,  // the written temporary file could not take the file's place
    kLoadFailed,     // at start-up the file exists but failed to load: "Configuration File can not be loaded."
    kCreateFailed,   // at start-up the missing file failed to be created: "Configuration File can not be created."
};

inline bool Failed(ConfigResult result) { return result != ConfigResult::kOk; }
