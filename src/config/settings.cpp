#include "config/settings.h"

Settings settings;
int32_t TestMode = 0;
