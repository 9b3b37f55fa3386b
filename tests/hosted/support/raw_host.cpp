#include "hosted/support/raw_host.h"

#include <cstdarg>
#include <cstdio>

std::vector<std::string> hostCalls;

namespace {

__attribute__((format(printf, 1, 2))) void Record(const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    hostCalls.push_back(line);
}

// The game services, slot by slot.
void __fastcall BeginStage(void*, void*, int32_t mapId, int32_t carSlot, int32_t weather, int32_t tyre, int32_t zero) {
    Record("BeginStage(%d, %d, %d, %d, %d)", (int)mapId, (int)carSlot, (int)weather, (int)tyre, (int)zero);
}
void __fastcall ShowNotice(void*, void*, const char* text, float a, float b, float c) {
    Record("ShowNotice(\"%s\", %g, %g, %g)", text, a, b, c);
}
void __fastcall DrawTextAt(void*, void*, float x, float y, const char* text) {
    Record("DrawTextAt(%g, %g, \"%s\")", x, y, text);
}
void __fastcall DrawHostItem(void*, void*, int32_t element, float x, float y) {
    Record("DrawHostItem(%d, %g, %g)", (int)element, x, y);
}
void __fastcall FillBox(void*, void*, float x, float y, float w, float h) {
    Record("FillBox(%g, %g, %g, %g)", x, y, w, h);
}
void __fastcall SetPageArea(void*, void*, float x, float y, float w, float h) {
    Record("SetPageArea(%g, %g, %g, %g)", x, y, w, h);
}
void __fastcall DrawSelectionBar(void*, void*, float x, float y, float w, float h) {
    Record("DrawSelectionBar(%g, %g, %g, %g)", x, y, w, h);
}
// The plugin has no business with slots 7 to 9; a call would also leave the
// stack unbalanced, since their arguments are unknown here.
void __fastcall Slot7(void*, void*) { Record("slot 7"); }
void __fastcall Slot8(void*, void*) { Record("slot 8"); }
void __fastcall Slot9(void*, void*) { Record("slot 9"); }
void __fastcall SetTextStyle(void*, void*, int32_t style) { Record("SetTextStyle(%d)", (int)style); }
void __fastcall SetMenuColour(void*, void*, int32_t colour) { Record("SetMenuColour(%d)", (int)colour); }
void __fastcall SetColour(void*, void*, float r, float g, float b, float a) {
    Record("SetColour(%g, %g, %g, %g)", r, g, b, a);
}

void* const hostTable[13] = {
    reinterpret_cast<void*>(BeginStage),        // 0
    reinterpret_cast<void*>(ShowNotice),        // 1
    reinterpret_cast<void*>(DrawTextAt),        // 2
    reinterpret_cast<void*>(DrawHostItem),      // 3
    reinterpret_cast<void*>(FillBox),           // 4
    reinterpret_cast<void*>(SetPageArea),       // 5
    reinterpret_cast<void*>(DrawSelectionBar),  // 6
    reinterpret_cast<void*>(Slot7),             // 7
    reinterpret_cast<void*>(Slot8),             // 8
    reinterpret_cast<void*>(Slot9),             // 9
    reinterpret_cast<void*>(SetTextStyle),      // 10
    reinterpret_cast<void*>(SetMenuColour),     // 11
    reinterpret_cast<void*>(SetColour),         // 12
};

struct {
    void* const* table;
    uint32_t hostData[8];  // the host's own fields, never read by the plugin
} hostGame = {hostTable, {}};

template <typename Function>
Function Slot(void* plugin, int index) {
    void* const* table = *static_cast<void* const* const*>(plugin);
    return reinterpret_cast<Function>(table[index]);
}

}  // namespace

void* HostGameObject() { return &hostGame; }

uint32_t HostBool(bool value) { return value ? 0xA5C3E701u : 0x5A3C1E00u; }

namespace plugin_slots {

void* DeletingDestructor(void* plugin, uint32_t flags) {
    return Slot<void*(__fastcall*)(void*, void*, uint32_t)>(plugin, 0)(plugin, nullptr, flags);
}

const char* PluginName(void* plugin) {
    return Slot<const char*(__fastcall*)(void*, void*)>(plugin, 1)(plugin, nullptr);
}

void DrawMenuPage(void* plugin) { Slot<void(__fastcall*)(void*, void*)>(plugin, 2)(plugin, nullptr); }

void DrawResultsPage(void* plugin) { Slot<void(__fastcall*)(void*, void*)>(plugin, 3)(plugin, nullptr); }

void HandleMenuInput(void* plugin, int32_t key, bool up, bool down, bool left, bool right, bool select) {
    using Input = void(__fastcall*)(void*, void*, int32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
    Slot<Input>(plugin, 4)(plugin, nullptr, key, HostBool(up), HostBool(down), HostBool(left), HostBool(right),
                           HostBool(select));
}

void OnHostNotice(void* plugin, int32_t value) {
    Slot<void(__fastcall*)(void*, void*, int32_t)>(plugin, 5)(plugin, nullptr, value);
}

void OnStageStarted(void* plugin, int32_t value, const char* title, bool failed) {
    using Started = void(__fastcall*)(void*, void*, int32_t, const char*, uint32_t);
    Slot<Started>(plugin, 6)(plugin, nullptr, value, title, HostBool(failed));
}

void OnStageResults(void* plugin, float checkpoint1, float checkpoint2, float finish, const char* title) {
    using Results = void(__fastcall*)(void*, void*, float, float, float, const char*);
    Slot<Results>(plugin, 7)(plugin, nullptr, checkpoint1, checkpoint2, finish, title);
}

void OnHostReport(void* plugin, int32_t a, int32_t b, int32_t c) {
    Slot<void(__fastcall*)(void*, void*, int32_t, int32_t, int32_t)>(plugin, 8)(plugin, nullptr, a, b, c);
}

}  // namespace plugin_slots

void ToggleTestMode(void* plugin) {
    plugin_slots::DrawMenuPage(plugin);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);
}
