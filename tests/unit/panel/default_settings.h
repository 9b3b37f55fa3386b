#pragma once
// The settings as the default configuration file gives them, for the panel's
// tests here and under Wine: the parameter table's own default texts.
#include "config/line_writer.h"
#include "config/param_table.h"
#include "config/settings.h"

inline void UseDefaultSettings() {
    settings = Settings{};
    ApplyDefaults(ParamTable);
}
