#pragma once
// What the configuration keeps between the lines of a pass and between
// passes, for the whole run.
#include <cstdint>

#include "config/param_entry.h"

// The settings that the plugin menu changes (menu_settings.cpp lists them).
constexpr int MenuSettingCount = 6;

struct ReaderState {
    // The line the reading pass is at, counted from 1; 0 between passes. A
    // box about the file can so be told the line it comes from.
    int32_t line;
    // The section of the last header read or written; empty at start-up.
    char CurrentSection[FieldSize];
    // The boxes about the file's lines shown in the current reading pass.
    int32_t problemsShown;
    // What this run's start-up gave the menu's settings before the file was
    // read (the defaults, the scale and height of the host's screen), as
    // 32-bit words in the order of the menu's list; kept once startedUp.
    uint32_t menuSettingsAtStartUp[MenuSettingCount];
    bool startedUp;
};

extern ReaderState readerState;

// Back to the state at load: no section, no boxes shown, no start-up.
void ResetReaderState();

// A reading pass begins: its boxes are counted afresh.
void BeginReadingPass();
