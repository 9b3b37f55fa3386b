// The proc registry, the frame half of the end-scene hook, and installing and
// removing the create hook over a stand-in for d3d9.dll's entry. The hooks
// that call into Direct3D run under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <cstring>
#include <vector>

#include "hook/chain.h"
#include "hook/end_scene.h"
#include "hook/trampoline_pool.h"
#include "platform/log.h"
#include "platform/result.h"
#include "support/log_double.h"
#include "support/memory_double.h"
#include "support/modules_double.h"
#include "support/system_double.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<void*> renderArguments;
int32_t renderResult = 0;

int32_t RecordingRender(void* argument) {
    renderArguments.push_back(argument);
    return renderResult;
}

int32_t OtherRender(void*) { return 0; }

alignas(16) uint8_t createEntry[32];
const Bytes HotPatchEntry = {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08, 0x5D, 0xC2, 0x04, 0x00};

class ChainTest : public testing::Test {
protected:
    void SetUp() override {
        memory_double::Reset();
        modules_double::Reset();
        system_double::Reset();
        log_double::Reset();
        renderArguments.clear();
        renderResult = 0;
        std::memset(createEntry, 0xCC, sizeof createEntry);
        std::memcpy(createEntry, HotPatchEntry.data(), HotPatchEntry.size());
    }
    void TearDown() override {
        RemoveHooks();
        EXPECT_EQ(TrampolineSlotsInUse(), 0u);
        EXPECT_EQ(memory_double::livePages, 0);
    }
    static Bytes Entry() { return Bytes(createEntry, createEntry + HotPatchEntry.size()); }
};

TEST_F(ChainTest, FrameRunsTheRenderProcWithTheObjectsContext) {
    uint8_t hostObject[512] = {};
    ASSERT_EQ(RegisterRenderProc(RecordingRender), ChainResult::Done);
    renderResult = 1;  // any result that is not negative is a success
    EndSceneFrame(hostObject);
    EndSceneFrame(hostObject);
    EXPECT_EQ(renderArguments, (std::vector<void*>{hostObject + 244, hostObject + 244}));
    EXPECT_TRUE(system_double::shownBoxes.empty());
}

TEST_F(ChainTest, FailingRenderProcIsDroppedAfterOneBox) {
    uint8_t hostObject[512] = {};
    ASSERT_EQ(RegisterRenderProc(RecordingRender), ChainResult::Done);
    renderResult = -1;
    for (int frame = 0; frame < 3; ++frame) EndSceneFrame(hostObject);
    EXPECT_EQ(renderArguments.size(), 1u);
    EXPECT_EQ(system_double::shownBoxes, (std::vector<ShownBox>{{"RenderProc Failed.", "Error"}}));

    // Registered anew, a proc runs again.
    renderResult = 0;
    ASSERT_EQ(RegisterRenderProc(RecordingRender), ChainResult::Done);
    EndSceneFrame(hostObject);
    EXPECT_EQ(renderArguments.size(), 2u);
}

TEST_F(ChainTest, NullProcIsRefusedAndTheRegisteredOneStays) {
    uint8_t hostObject[512] = {};
    ASSERT_EQ(RegisterRenderProc(OtherRender), ChainResult::Done);
    ASSERT_EQ(RegisterRenderProc(RecordingRender), ChainResult::Done);  // a later proc replaces the earlier one
    EXPECT_EQ(RegisterRenderProc(nullptr), ChainResult::NullProc);
    EXPECT_EQ(RegisterInitProc(nullptr), ChainResult::NullProc);
    EndSceneFrame(hostObject);
    EXPECT_EQ(renderArguments.size(), 1u);
}

TEST_F(ChainTest, InstallFailsWithoutTheLoadedModule) {
    EXPECT_EQ(InstallCreateHook(), ChainResult::NoEntry);
    EXPECT_EQ(modules_double::lookups, (std::vector<std::string>{"d3d9.dll!Direct3DCreate9"}));
}

TEST_F(ChainTest, InstallFailsOverAnEntryThatCannotBeMoved) {
    // A short jump ends the function's code here, before a patch fits.
    const uint8_t jump[] = {0xEB, 0x10, 0x90, 0x90, 0x90};
    std::memcpy(createEntry, jump, sizeof jump);
    Bytes before = Entry();
    modules_double::loadedProcedures.push_back({"d3d9.dll", "Direct3DCreate9", createEntry});
    EXPECT_EQ(InstallCreateHook(), ChainResult::Refused);
    EXPECT_EQ(Entry(), before);
}

// The log has what stood at an entry that someone else had hooked, and at
// one that could not be detoured: a player's report shows who was there.
TEST_F(ChainTest, LogNamesEntriesHookedByOthersAndRefusedWithTheirBytes) {
    struct Case {
        const char* name;
        Bytes entry;
        ChainResult installed;
        std::vector<std::string> lines;  // with @ for the entry's address
    };
    const Case cases[] = {
        {"another's jump", {0xE9, 0x00, 0x01, 0x00, 0x00, 0x8B, 0xEC}, ChainResult::Done,
         {"Direct3DCreate9 at @ was hooked by another program first: E9 00 01 00 00 8B EC CC CC CC CC CC CC CC CC CC"}},
        {"a jump that ends too soon", {0xEB, 0x10, 0x90, 0x90, 0x90}, ChainResult::Refused,
         {"Direct3DCreate9 at @ was hooked by another program first: EB 10 90 90 90 CC CC CC CC CC CC CC CC CC CC CC",
          "Direct3DCreate9 could not be detoured (its first instructions cannot be moved); its entry at @ holds EB 10 "
          "90 90 90 CC CC CC CC CC CC CC CC CC CC CC"}},
        {"a return", {0xC3}, ChainResult::Refused,
         {"Direct3DCreate9 could not be detoured (its first instructions cannot be moved); its entry at @ holds C3 CC "
          "CC CC CC CC CC CC CC CC CC CC CC CC CC CC"}},
        {"an ordinary prologue", HotPatchEntry, ChainResult::Done, {}},
    };
    char address[16];
    std::snprintf(address, sizeof address, "0x%08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(createEntry)));
    modules_double::loadedProcedures.push_back({"d3d9.dll", "Direct3DCreate9", createEntry});
    for (const Case& c : cases) {
        std::memset(createEntry, 0xCC, sizeof createEntry);
        std::memcpy(createEntry, c.entry.data(), c.entry.size());
        StartLog(LogPath);
        EXPECT_EQ(InstallCreateHook(), c.installed) << c.name;
        // Told once: a second try adds nothing.
        InstallCreateHook();
        std::vector<std::string> expected;
        for (std::string line : c.lines) expected.push_back(line.replace(line.find('@'), 1, address));
        EXPECT_EQ(log_double::lines, expected) << c.name;
        RemoveHooks();
    }
}

TEST_F(ChainTest, CreateHookIsRestoredAtUnloadThoughTheChainIsIncomplete) {
    modules_double::loadedProcedures.push_back({"d3d9.dll", "Direct3DCreate9", createEntry});
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    EXPECT_EQ(createEntry[0], 0xE9);
    uint32_t rel;
    std::memcpy(&rel, createEntry + 1, 4);
    uint32_t target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(createEntry)) + 5 + rel;
    EXPECT_EQ(target, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&Direct3DCreate9Hook)));

    // Installing twice keeps the one detour.
    EXPECT_EQ(InstallCreateHook(), ChainResult::Done);
    EXPECT_EQ(TrampolineSlotsInUse(), 1u);

    // The device never came, so the chain is incomplete: reported, yet the
    // entry no longer leads into the plugin.
    EXPECT_EQ(RemoveHooks(), ChainResult::NeverComplete);
    EXPECT_EQ(Entry(), HotPatchEntry);
    EXPECT_EQ(TrampolineSlotsInUse(), 0u);
    EXPECT_EQ(RemoveHooks(), ChainResult::NeverComplete);
}

// What a frame that is still running when the library is unloaded saw.
struct UnloadSeen {
    bool idle = true;
    uint32_t slots = 0;
    Bytes entry;
};
UnloadSeen unloadSeen;

int32_t UnloadingRender(void*) {
    RemoveHooks();
    unloadSeen = {HooksIdle(), TrampolineSlotsInUse(), Bytes(createEntry, createEntry + HotPatchEntry.size())};
    return 0;
}

TEST_F(ChainTest, UnloadWaitsBriefly) {
    modules_double::loadedProcedures.push_back({"d3d9.dll", "Direct3DCreate9", createEntry});
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    system_double::Reset();
    RemoveHooks();
    EXPECT_TRUE(HooksIdle());
    EXPECT_EQ(TrampolineSlotsInUse(), 0u);
    EXPECT_LE(system_double::sleptMilliseconds, 50u);
}

TEST_F(ChainTest, UnloadUnderARunningFrameRestoresTheEntryAndLeavesTheTrampolines) {
    modules_double::loadedProcedures.push_back({"d3d9.dll", "Direct3DCreate9", createEntry});
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    ASSERT_EQ(RegisterRenderProc(UnloadingRender), ChainResult::Done);
    uint8_t hostObject[512] = {};
    system_double::Reset();
    EndSceneFrame(hostObject);

    // The entry no longer leads into the plugin; the wait was bounded, and
    // the memory that the running call could still use stayed.
    EXPECT_EQ(unloadSeen.entry, HotPatchEntry);
    EXPECT_FALSE(unloadSeen.idle);
    EXPECT_EQ(unloadSeen.slots, 1u);
    EXPECT_GE(system_double::sleptMilliseconds, 1000u);
    EXPECT_LE(system_double::sleptMilliseconds, 1100u);

    // Once the frame is over, a later unload frees it.
    EXPECT_TRUE(HooksIdle());
    EXPECT_EQ(InstallCreateHook(), ChainResult::Refused) << "a restored entry is not detoured again";
    RemoveHooks();
    EXPECT_EQ(TrampolineSlotsInUse(), 0u);
    EXPECT_EQ(Entry(), HotPatchEntry);
}

}  // namespace
