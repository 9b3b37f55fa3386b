#pragma once
// The plugin's configuration parameters, in the order of the default file:
// written out, the table is that file; read against, it names the parameters
// that a file may set and binds each to its setting.
#include "config/param_entry.h"

// One row per line of the default file, then the END row. The count is the
// table's own, so that a row added is counted without another edit.
extern ParamEntry ParamTable[];
extern const int ParamTableRows;
