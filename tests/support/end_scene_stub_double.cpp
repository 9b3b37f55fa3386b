// The native build's stand-in for the register-preserving end-scene stub,
// which only exists as 32-bit code. Native tests use its address as a detour
// target and never call it.
#include "hook/end_scene.h"

extern "C" void EndSceneHook() {}
