// Unloading the chain on Wine's own d3d9.dll while another hook stands over
// one of its detours: the other's entry and calls stay, the plugin's hook
// only passes them on, and once the other hook has gone the entry comes back
// whole.
#include <windows.h>
#include <d3d9.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hook/chain.h"
#include "hook/detour.h"
#include "platform/result.h"
#include "wine/support/message_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using CreateFunction = IDirect3D9*(WINAPI*)(UINT);

Bytes Snapshot(const void* code) {
    const uint8_t* bytes = static_cast<const uint8_t*>(code);
    return Bytes(bytes, bytes + 16);
}

// Another program's hook on Direct3DCreate9, placed after the plugin's.
CreateFunction otherOriginal = nullptr;
int otherCalls = 0;
IDirect3D9* WINAPI OtherCreate9(UINT version) {
    ++otherCalls;
    return otherOriginal(version);
}

int inits = 0;
int32_t CountingInit(void*) {
    ++inits;
    return 0;
}
int32_t QuietRender(void*) { return 0; }

TEST(ChainUnload, AnotherHookOverTheCreateDetourKeepsItsEntryAndItsCalls) {
    MessageBoxCapture capture;
    void* createEntry = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("d3d9.dll"), "Direct3DCreate9"));
    ASSERT_NE(createEntry, nullptr);
    IDirect3D9* probe = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(probe, nullptr);
    void* deviceEntry = (*reinterpret_cast<void***>(probe))[16];
    probe->Release();
    const Bytes createBefore = Snapshot(createEntry);
    const Bytes deviceBefore = Snapshot(deviceEntry);
    ASSERT_EQ(RegisterInitProc(CountingInit), ChainResult::Done);
    ASSERT_EQ(RegisterRenderProc(QuietRender), ChainResult::Done);

    // The plugin first, then the other over it, as an overlay injected later
    // does it.
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    const Bytes ours = Snapshot(createEntry);
    otherOriginal = reinterpret_cast<CreateFunction>(
        Detour(createEntry, reinterpret_cast<const void*>(&OtherCreate9), PatchKind::NearJump, 0));
    ASSERT_NE(otherOriginal, nullptr);
    const Bytes theirs = Snapshot(createEntry);
    ASSERT_NE(theirs, ours);

    // The plugin unloads first: the other's jump stays where it is.
    RemoveHooks();
    EXPECT_EQ(Snapshot(createEntry), theirs);

    // The game's calls go through the other hook and the plugin's, which only
    // passes them on: the object comes back, no further detour is placed.
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(Snapshot(deviceEntry), deviceBefore);
    direct3D->Release();

    // The other unhooks, writing the plugin's jump back; calls still work,
    // and a later unload gives the entry its own bytes.
    ASSERT_EQ(RemoveDetour(reinterpret_cast<void*>(otherOriginal)), 1);
    EXPECT_EQ(Snapshot(createEntry), ours);
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    direct3D->Release();
    EXPECT_EQ(otherCalls, 1);
    RemoveHooks();
    EXPECT_EQ(Snapshot(createEntry), createBefore);
    EXPECT_EQ(inits, 0);
    EXPECT_TRUE(capture.boxes().empty());
}

}  // namespace
