#pragma once
// The two calling conventions the plugin shares with code it did not build.
// Both exist only for 32-bit Windows code; every other target (the native
// tests) has one convention and needs no mark.
//
// MORVEL_STDCALL: the platform's standard convention, the callee popping the
// arguments; the library's entry point and every Direct3D entry and method
// take it.
// MORVEL_THISCALL: the host's member functions, built by MSVC: `this` in ECX,
// the callee popping the arguments.
#if defined(_WIN32) && defined(__i386__)
#define MORVEL_STDCALL __attribute__((stdcall))
#define MORVEL_THISCALL __attribute__((thiscall))
#else
#define MORVEL_STDCALL
#define MORVEL_THISCALL
#endif
