#pragma once
// The host's side of the plugin's binary interface, written from the slot
// tables alone: a game-services object whose first word points to a table of
// 13 member functions, and calls into the plugin through the first word of
// the object it returns. Member functions of an MSVC host take `this` in ECX
// and pop their stack arguments; __fastcall with an unused EDX argument does
// the same.
#include <cstdint>
#include <string>
#include <vector>

// Every call the plugin made on the game services, as one line of text:
// "DrawTextAt(73, 49, \"Morvel Plugin Settings\")"; floats with %g.
extern std::vector<std::string> hostCalls;

// The game-services object handed to TNW_CreatePlugin.
void* HostGameObject();

// A bool as an MSVC host passes it: one stack word of which only the low
// byte counts; the other bytes hold whatever the register held.
uint32_t HostBool(bool value);

// The plugin's nine operations, called through its table.
namespace plugin_slots {
void* DeletingDestructor(void* plugin, uint32_t flags);
const char* PluginName(void* plugin);
void DrawMenuPage(void* plugin);
void DrawResultsPage(void* plugin);
void HandleMenuInput(void* plugin, int32_t key, bool up, bool down, bool left, bool right, bool select);
void OnHostNotice(void* plugin, int32_t value);
void OnStageStarted(void* plugin, int32_t value, const char* title, bool failed);
void OnStageResults(void* plugin, float checkpoint1, float checkpoint2, float finish, const char* title);
void OnHostReport(void* plugin, int32_t a, int32_t b, int32_t c);
}  // namespace plugin_slots

// Opens the plugin's menu and presses select on its first item, "Test",
// which switches the panel on in every game state (and off again).
void ToggleTestMode(void* plugin);
