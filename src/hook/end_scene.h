#pragma once
// The two halves of the hook on the host's end-of-scene member function.
//
// The host enters EndSceneHook with its object in ECX and arguments on the
// stack that the plugin does not know. The stub keeps every register and the
// flags, calls EndSceneFrame with the object, and then continues at the
// address that EndSceneFrame returned with the stack exactly as it came in,
// so that the host's own function runs in full and returns to the host.

// The register-preserving stub; only its address is used from C++.
extern "C" void EndSceneHook();

// Runs the render proc for the frame and returns where the host's end-scene
// goes on: its trampoline.
extern "C" void* EndSceneFrame(void* hostObject);
