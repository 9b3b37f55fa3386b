#pragma once
// The settings that the plugin menu changes. A save writes every one of
// them, so that a change the menu confirmed is still there after a restart:
// a setting that the file has no line for gets one.
#include <cstdint>

#include "config/line_store.h"
#include "config/param_entry.h"

// Adds to the store, for each menu setting that no row of it is bound to,
// the setting's table row: after the last header or parameter line of its
// section (blank and comment lines behind it stay with the next header), or under a copy of the table's header at the end when the store
// has no such section. Every other row stays as it was. A table serving as
// the store already holds them all. Returns 0, or E_FAIL when memory runs
// out (the store then holds the same rows).
int32_t AddMissingMenuSettings(LineStore& store, const ParamEntry* table);

// Adds the setting's table row to the store as AddMissingMenuSettings adds a
// menu setting's, when no row of the store is bound to it: the settings
// editor gives a line to each setting the player changed that the file has
// none for. Returns 0, or E_FAIL when memory runs out.
int32_t AddSettingLine(LineStore& store, const ParamEntry* table, const void* setting);
