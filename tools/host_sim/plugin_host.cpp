/*
 * Loads the plugin library, creates one plugin object through the library's exported factory and
 * drives it through raw function table slots, tracing each call. Two globals hold the state: the
 * module handle and the object pointer, and the call wrappers do nothing while there is no object.
 * RecordPristineEntries has to run before the plugin library is loaded, because TraceEntries later
 * compares live code with the bytes saved then. Teardown goes object first, library second, since
 * the object's code lives in the library.
 */
#include "plugin_host.h"

#include <windows.h>

#include <d3d9.h>

#include <cstring>

#include "end_scene_entry.h"
#include "sim_trace.h"
#include "thiscall.h"

namespace {

using CreatePluginProc = void*(__cdecl*)(void* host);
using DestructorCall = void*(HOST_THISCALL*)(void* self, uint32_t flags);
using NameCall = const char*(HOST_THISCALL*)(void* self);
using PageCall = void(HOST_THISCALL*)(void* self);
using InputCall = void(HOST_THISCALL*)(void* self, int32_t key, uint32_t up, uint32_t down, uint32_t left,
                                        uint32_t right, uint32_t select);
using NoticeCall = void(HOST_THISCALL*)(void* self, int32_t value);
using StartedCall = void(HOST_THISCALL*)(void* self, int32_t value, const char* title, uint32_t failed);
using ResultsCall = void(HOST_THISCALL*)(void* self, float checkpoint1, float checkpoint2, float finish,
                                          const char* title);
using ReportCall = void(HOST_THISCALL*)(void* self, int32_t a, int32_t b, int32_t c);

HMODULE pluginModule = nullptr;
// Set by CreatePlugin and cleared by DestroyPlugin; a non-null value means the table slots can be
// called.
void* plugin = nullptr;

constexpr int EntryBytes = 16;
struct Entry {
    const char* name;
    uint8_t* address;
    uint8_t pristine[EntryBytes];
    int size;
};
// The names become the JSON keys in the trace. The last member is the number of bytes saved and
// compared, which must not exceed EntryBytes because pristine has no more room.
Entry entries[3] = {{"Direct3DCreate9", nullptr, {}, EntryBytes},
                    {"CreateDevice", nullptr, {}, EntryBytes},
                    {"TNWEndScene", nullptr, {}, EndSceneEntrySize}};

template <typename Call>
Call Slot(int index) {
    // The first word of the object points to its function table. Nothing checks Call against the
    // slot, so the type and the index have to be chosen together.
    void* const* table = *static_cast<void* const* const*>(plugin);
    return reinterpret_cast<Call>(table[index]);
}

// The game passes each flag in a stack word of which only the low byte
// counts; the rest holds whatever its registers held.
uint32_t Flag(bool value) { return 0x5A5A5A00u | (value ? 1u : 0u); }

}  // namespace

void RecordPristineEntries() {
    // GetModuleHandleA does not load anything, so d3d9.dll must already be in the process;
    // otherwise the first two entries keep a null address.
    HMODULE d3d9 = GetModuleHandleA("d3d9.dll");
    void* create = d3d9 ? reinterpret_cast<void*>(GetProcAddress(d3d9, "Direct3DCreate9")) : nullptr;
    entries[0].address = static_cast<uint8_t*>(create);
    // The address of CreateDevice is only found through an object's table; a
    // short-lived one made before the plugin exists has the code untouched.
    if (create) {
        using CreateProc = IDirect3D9*(WINAPI*)(UINT);
        IDirect3D9* probe = reinterpret_cast<CreateProc>(create)(D3D_SDK_VERSION);
        if (probe) {
            // CreateDevice is slot 16 of IDirect3D9, counting the three IUnknown methods as 0 to
            // 2. The address points into library code, not into the probe, so it stays usable
            // after the Release.
            entries[1].address = static_cast<uint8_t*>((*reinterpret_cast<void***>(probe))[16]);
            probe->Release();
        }
    }
    entries[2].address = const_cast<uint8_t*>(EndSceneEntryNow());
    for (Entry& entry : entries) {
        if (entry.address) std::memcpy(entry.pristine, entry.address, entry.size);
    }
}

void TraceEntries(const char* when) {
    std::string fields = "\"when\":" + Json(when);
    for (const Entry& entry : entries) {
        // An entry whose address was never found counts as not the same and is traced as patched.
        bool same = entry.address && std::memcmp(entry.pristine, entry.address, entry.size) == 0;
        fields += ",\"" + std::string(entry.name) + "\":" + (same ? "\"intact\"" : "\"patched\"");
    }
    TraceEvent("entries", "%s", fields.c_str());
    FlushTrace();
}

bool LoadPluginLibrary() {
    pluginModule = LoadLibraryA("Plugins\\MorvelPlugin.dll");
    // GetLastError is evaluated as an argument, before TraceEvent runs and can change the thread's
    // last error.
    TraceEvent("plugin", "\"call\":\"LoadLibrary\",\"loaded\":%s,\"error\":%lu", pluginModule ? "true" : "false",
               pluginModule ? 0ul : GetLastError());
    return pluginModule != nullptr;
}

// Fails when the library is not loaded, when the export is missing or when the factory returns
// null; the trace tells the last two apart.
bool CreatePlugin(HostGameObject* host) {
    if (!pluginModule) return false;
    auto create = reinterpret_cast<CreatePluginProc>(
        reinterpret_cast<void*>(GetProcAddress(pluginModule, "TNW_CreatePlugin")));
    if (!create) {
        TraceEvent("plugin", "\"call\":\"TNW_CreatePlugin\",\"found\":false");
        return false;
    }
    plugin = create(host);
    std::string name = plugin ? Json(Slot<NameCall>(1)(plugin)) : "null";
    TraceEvent("plugin", "\"call\":\"TNW_CreatePlugin\",\"found\":true,\"created\":%s,\"name\":%s",
               plugin ? "true" : "false", name.c_str());
    FlushTrace();
    return plugin != nullptr;
}

bool PluginCreated() { return plugin != nullptr; }

void PluginDrawMenuPage() {
    if (!plugin) return;
    // Traced before the call, so events caused by the plugin while it runs follow this one.
    TraceEvent("plugin", "\"call\":\"DrawMenuPage\"");
    Slot<PageCall>(2)(plugin);
}

void PluginDrawResultsPage() {
    if (!plugin) return;
    TraceEvent("plugin", "\"call\":\"DrawResultsPage\"");
    Slot<PageCall>(3)(plugin);
}

void PluginHandleMenuInput(int32_t key, bool up, bool down, bool left, bool right, bool select) {
    if (!plugin) return;
    TraceEvent("plugin", "\"call\":\"HandleMenuInput\",\"args\":[%d,%d,%d,%d,%d,%d]", key, up, down, left, right,
               select);
    // The trace above shows plain 0 or 1, while the plugin receives the filled words: false
    // arrives as 0x5A5A5A00, which is non-zero as a whole, so only a test of the low byte reads it
    // correctly.
    Slot<InputCall>(4)(plugin, key, Flag(up), Flag(down), Flag(left), Flag(right), Flag(select));
}

void PluginOnHostNotice(int32_t value) {
    if (!plugin) return;
    TraceEvent("plugin", "\"call\":\"OnHostNotice\",\"args\":[%d]", value);
    Slot<NoticeCall>(5)(plugin, value);
}

void PluginOnStageStarted(int32_t value, const char* title, bool failed) {
    if (!plugin) return;
    TraceEvent("plugin", "\"call\":\"OnStageStarted\",\"args\":[%d,%s,%d]", value, Json(title).c_str(), failed);
    Slot<StartedCall>(6)(plugin, value, title, Flag(failed));
}

void PluginOnStageResults(float checkpoint1, float checkpoint2, float finish, const char* title) {
    if (!plugin) return;
    // Nine significant digits are enough to recover each float exactly from the trace.
    TraceEvent("plugin", "\"call\":\"OnStageResults\",\"args\":[%.9g,%.9g,%.9g,%s]", checkpoint1, checkpoint2,
               finish, Json(title).c_str());
    Slot<ResultsCall>(7)(plugin, checkpoint1, checkpoint2, finish, title);
}

void PluginOnHostReport(int32_t a, int32_t b, int32_t c) {
    if (!plugin) return;
    TraceEvent("plugin", "\"call\":\"OnHostReport\",\"args\":[%d,%d,%d]", a, b, c);
    Slot<ReportCall>(8)(plugin, a, b, c);
}

void DestroyPlugin() {
    if (!plugin) return;
    // Slot 0 is a deleting destructor: bit 0 of the flags asks it to free the memory as well. The
    // returned pointer is therefore only compared, not followed.
    void* returned = Slot<DestructorCall>(0)(plugin, 1);
    TraceEvent("plugin", "\"call\":\"Destroy\",\"returnedSelf\":%s", returned == plugin ? "true" : "false");
    plugin = nullptr;
}

void UnloadPluginLibrary() {
    DestroyPlugin();
    if (!pluginModule) return;
    // Taken with the object gone but the library still loaded, so that comparing it with the later
    // trace separates what the destructor restored from what unloading restored.
    TraceEntries("before-unload");
    BOOL freed = FreeLibrary(pluginModule);
    // Cleared whatever FreeLibrary returned, so a second call ends at the check above.
    pluginModule = nullptr;
    TraceEvent("plugin", "\"call\":\"FreeLibrary\",\"result\":%d", freed ? 1 : 0);
    TraceEntries("after-unload");
}

bool PluginLibraryLoaded() { return pluginModule != nullptr; }
