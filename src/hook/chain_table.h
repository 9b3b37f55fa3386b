#pragma once
// The detours of the hook chain as data: one row each, in the order the
// chain is built. Installation, removal, the log and the tests all walk this
// table, so a detour added here is placed, restored, logged and checked
// everywhere. The hook of each row stands beside it in chain.cpp.
#include <cstddef>

// Where the entry of a detoured function is found.
enum class EntrySource {
    Export,          // a procedure exported by a loaded module
    Direct3DMethod,  // a slot of the IDirect3D9 object's table of methods
    DeviceMethod,    // a slot of the IDirect3DDevice9 object's table of methods
    HostAddress,     // the address the host executable was recognised with
};

// The rows' places in the table, for the hooks that name their own detour.
enum ChainDetourIndex : size_t {
    CreateDetour,
    CreateDeviceDetour,
    ResetDetour,
    EndSceneDetour,
    ChainDetourCount,
};

struct ChainDetourRow {
    const char* name;  // the detoured function, as the log and the boxes say it
    EntrySource source;
    const char* module;     // for an export: the module that exports it
    const char* procedure;  // for an export: its name
    int slot;               // for a method: its slot in the object's table
    // Shown when the detour is refused: without it there is no panel. Null
    // where the start-up logs the refusal instead.
    const char* refusedBox;
    // Whether the chain counts as complete only with this detour in place.
    bool neededForComplete;
};

inline constexpr ChainDetourRow ChainDetourTable[] = {
    {"Direct3DCreate9", EntrySource::Export, "d3d9.dll", "Direct3DCreate9", 0, nullptr, true},
    {"CreateDevice", EntrySource::Direct3DMethod, nullptr, nullptr, 16, "Failed Detour CreateDevice.", true},
    {"Reset", EntrySource::DeviceMethod, nullptr, nullptr, 16, "Failed Detour Reset.", false},
    {"TNWEndScene", EntrySource::HostAddress, nullptr, nullptr, 0, "Failed Detour TNWEndScene.", true},
};
static_assert(sizeof ChainDetourTable / sizeof ChainDetourTable[0] == ChainDetourCount,
              "every detour of the chain has one row, in the order of ChainDetourIndex");
