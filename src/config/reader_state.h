#pragma once
// What the configuration keeps between the lines of a pass and between
// passes, for the whole run.
#include <cstdint>

#include "config/param_entry.h"

struct ReaderState {
    // The line the reading pass is at, counted from 1; 0 between passes. A
    // box about the file can so be told the line it comes from.
    int32_t line;
    // The section of the last header read or written; empty at start-up.
    char CurrentSection[kFieldSize];
    // The boxes about the file's lines shown in the current reading pass.
    int32_t problemsShown;
};

extern ReaderState readerState;

// Back to the state at load: no section, no boxes shown.
void ResetReaderState();

// A reading pass begins: its boxes are counted afresh.
void BeginReadingPass();
