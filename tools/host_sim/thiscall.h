#pragma once
// The game is an MSVC-built 32-bit program: its member functions take the
// object in ECX and the rest on the stack, popped by the callee, with floats
// as 32-bit floats. GCC gives plain functions that convention with this mark,
// which is how the simulator builds the raw tables it hands over and calls
// the plugin's.
#define HOST_THISCALL __attribute__((thiscall))
