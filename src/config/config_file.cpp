// Placeholder until loading and saving land.
#include "config/config_file.h"

#include "platform/result.h"

int32_t LoadOrCreateConfig() { return E_FAIL; }
int32_t SaveConfigFile(const char*, ParamEntry*) { return E_FAIL; }
int32_t LoadConfigFile(const char*, ParamEntry*) { return E_FAIL; }
