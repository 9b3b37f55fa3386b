/*
 * Defines the one settings object; static storage starts it zeroed.
 */
#include "config/settings.h"

Settings settings;
