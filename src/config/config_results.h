#pragma once
// The configuration's refusals that its callers must tell apart. Both keep
// the code E_ABORT, the one the start-up has always answered with its own
// message; the names say which of the two meanings a caller deals with.
#include <cstdint>

#include "platform/result.h"

// No file at the path: the counting pass made the table the store, and the
// caller creates the file from it.
constexpr int32_t kConfigFileMissing = E_ABORT;

// The file exists but failed to load at start-up: "Configuration File can
// not be loaded.", and no plugin.
constexpr int32_t kConfigLoadFailed = E_ABORT;
