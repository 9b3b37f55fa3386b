#pragma once
// The settings by the plugin's names for them: the parameter's key, with the
// section before a point for the keys that stand in two sections
// (Position.Time, Color.Time, Window.Background).
#include <string>

#include "config/param_entry.h"

// The table row of the named setting; null for a name that is none.
ParamEntry* SettingRow(const char* name);

// The name of a parameter row of the table.
std::string SettingName(const ParamEntry& row);

// The last row of the line store bound to the setting; null when no line of
// the store sets it.
ParamEntry* LineOfSetting(const void* setting);
// Its line number in the file the store writes, from 1; 0 for none.
int32_t LineNumberOf(const ParamEntry* row);
