#pragma once
// The plugin's configuration parameters, in the order of the default file:
// written out, the table is that file; read against, it names the parameters
// that a file may set and binds each to its setting.
#include "config/param_entry.h"

// 96 rows, one per line of the default file, then the END row.
constexpr int ParamTableRows = 97;

extern ParamEntry ParamTable[ParamTableRows];
