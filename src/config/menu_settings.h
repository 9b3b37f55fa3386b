#pragma once
// The settings that the plugin menu changes. A save keeps every change the
// menu made, so that it is still there after a restart: a setting that the
// file has no line for gets one when it no longer holds what a start-up
// gives it without that line. The others stay out of the file, so that the
// scale and height keep following the host's screen.
#include <cstdint>

#include "config/config_results.h"
#include "config/line_store.h"
#include "config/param_entry.h"

// Called by the start-up once the defaults and the screen's scale and
// height are in place, before the file is read: what a start-up gives the
// menu's settings that the file does not set.
void KeepStartUpMenuSettings();

// The same for one menu setting whose value a change of the host's screen
// moved as a start-up on that screen would have set it; anything that is not
// a menu setting is ignored.
void KeepStartUpValueOf(const void* setting);

// Adds to the store, for each menu setting that no row of it is bound to and
// whose value, as the writer writes it, differs from the one kept at
// start-up (every such setting when no start-up ran), the setting's table
// row: after the last header or parameter line of its section (blank and
// comment lines behind it stay with the next header), or under a copy of the
// table's header at the end when the store has no such section. Every other
// row stays as it was. A table serving as the store already holds them all.
// Returns Ok, or NoMemory when memory runs out (the store then holds the
// same rows).
ConfigResult AddMissingMenuSettings(LineStore& store, const ParamEntry* table);

// Adds the setting's table row to the store as AddMissingMenuSettings adds a
// menu setting's, when no row of the store is bound to it: the settings
// editor gives a line to each setting the player changed that the file has
// none for. Returns Ok, or NoMemory when memory runs out.
ConfigResult AddSettingLine(LineStore& store, const ParamEntry* table, const void* setting);
