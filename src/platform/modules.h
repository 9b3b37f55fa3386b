#pragma once
// Procedures of modules that the process has already loaded.

// The address of the named procedure in the named module, or null when the
// module is not loaded or does not export it. The module is never loaded
// here: the plugin only hooks what the host itself uses.
void* FindLoadedProcedure(const char* moduleName, const char* procedureName);
