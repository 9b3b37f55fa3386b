// Placeholder until the hook chain lands.
#include "hook/chain.h"

#include "platform/result.h"

int32_t RegisterInitProc(HookProc) { return E_FAIL; }
int32_t RegisterRenderProc(HookProc) { return E_FAIL; }
int32_t InstallCreateHook() { return E_FAIL; }
int32_t RemoveHooks() { return E_FAIL; }
