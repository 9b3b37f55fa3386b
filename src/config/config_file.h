#pragma once
// Loading, creating and saving the configuration file.
#include <cstdint>

#include "config/param_entry.h"

constexpr const char* kConfigPath = "./Plugins/MorvelPlugin.cfg";

int32_t LoadOrCreateConfig();
int32_t SaveConfigFile(const char* path, ParamEntry* table);
int32_t LoadConfigFile(const char* path, ParamEntry* table);
