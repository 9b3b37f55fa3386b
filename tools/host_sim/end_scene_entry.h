#pragma once
// The host's end-of-scene member function at its fixed address: a few bytes
// of machine code with an ordinary, movable prologue (as the plugin's detour
// expects of the game's code), whose body calls the simulator's routine that
// ends the scene and presents.
#include <cstdint>

using EndSceneRoutine = void(__attribute__((stdcall)) *)(void* object);

bool WriteEndSceneEntry(uint32_t address, EndSceneRoutine routine);
// The host's frame call: ECX holds the object, as with any member function.
void CallEndSceneEntry(void* object);
// The entry's bytes as written, to tell whether a detour was left behind.
constexpr int EndSceneEntrySize = 13;
const uint8_t* EndSceneEntryOriginal();
const uint8_t* EndSceneEntryNow();
