// Unloading the chain: the other threads held while the entries are given
// back, a thread that stands in the hooks' code counted as a call in flight,
// an entry that another hook took over left as it is, the hooks passing
// calls on, and what the procs made released where no frame draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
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
#include "support/threads_double.h"

namespace {

using Bytes = std::vector<uint8_t>;

alignas(16) uint8_t createEntry[32];
const Bytes HotPatchEntry = {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08, 0x5D, 0xC2, 0x04, 0x00};

uintptr_t HookAddress() { return reinterpret_cast<uintptr_t>(&Direct3DCreate9Hook); }

int renders = 0;
int32_t CountingRender(void*) {
    ++renders;
    return 0;
}

// When the release ran, and what the entry held then.
int releases = 0;
Bytes entryAtRelease;
void CountingRelease() {
    ++releases;
    entryAtRelease.assign(createEntry, createEntry + HotPatchEntry.size());
}

bool HasLine(const std::string& text) {
    for (const std::string& line : log_double::lines)
        if (line == text) return true;
    return false;
}

class ChainUnloadTest : public testing::Test {
protected:
    void SetUp() override {
        memory_double::Reset();
        modules_double::Reset();
        system_double::Reset();
        threads_double::Reset();
        log_double::Reset();
        StartLog("unload.log");
        renders = 0;
        releases = 0;
        entryAtRelease.clear();
        std::memset(createEntry, 0xCC, sizeof createEntry);
        std::memcpy(createEntry, HotPatchEntry.data(), HotPatchEntry.size());
        modules_double::loadedProcedures.push_back({"d3d9.dll", "Direct3DCreate9", createEntry});
        // The plugin's image: the hooks' code lies in it.
        modules_double::imageStart = HookAddress() - 0x1000;
        modules_double::imageEnd = HookAddress() + 0x1000;
        ASSERT_EQ(RegisterRenderProc(CountingRender), ChainResult::Done);
    }
    void TearDown() override {
        // Whatever a test left, a later unload with every thread elsewhere
        // gives back.
        threads_double::Reset();
        RemoveHooks();
        EXPECT_EQ(Entry(), HotPatchEntry);
        EXPECT_EQ(TrampolineSlotsInUse(), 0u);
        EXPECT_EQ(log_double::linesWhileThreadsHeld, 0);
        StopLog();
    }
    static Bytes Entry() { return Bytes(createEntry, createEntry + HotPatchEntry.size()); }
};

TEST_F(ChainUnloadTest, AThreadThatStandsInTheHooksCountsAsACallInFlight) {
    struct Case {
        const char* name;
        std::vector<uintptr_t> threads;
        bool holdSucceeds;
        bool idle;
    };
    const Case cases[] = {
        {"every thread elsewhere", {0x1000, HookAddress() + 0x2000}, true, true},
        {"one in the plugin's code", {0x1000, HookAddress() + 4}, true, false},
        {"one whose place is unknown", {0}, true, false},
        {"one that could not be held", {0x1000}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system_double::Reset();
        modules_double::pins.clear();
        log_double::lines.clear();
        threads_double::instructions = c.threads;
        threads_double::holdSucceeds = c.holdSucceeds;
        ASSERT_EQ(InstallCreateHook(), ChainResult::Done);

        EXPECT_EQ(RemoveHooks(), ChainResult::NeverComplete);  // the chain never completed
        EXPECT_EQ(Entry(), HotPatchEntry);
        EXPECT_GE(threads_double::holds, 1);
        if (c.idle) {
            EXPECT_EQ(system_double::sleptMilliseconds, 0u);
            EXPECT_EQ(TrampolineSlotsInUse(), 0u);
            EXPECT_TRUE(modules_double::pins.empty());
        } else {
            // Waited for as long as unloading waits, then the trampoline is
            // kept and the library stays mapped for the call.
            EXPECT_GE(system_double::sleptMilliseconds, 1000u);
            EXPECT_EQ(TrampolineSlotsInUse(), 1u);
            EXPECT_EQ(modules_double::pins, (std::vector<const void*>{reinterpret_cast<const void*>(HookAddress())}));
            EXPECT_TRUE(HasLine("Unloading: MorvelPlugin.dll stays loaded until the game ends."));
        }
        // A later unload with every thread elsewhere frees what was kept.
        threads_double::Reset();
        RemoveHooks();
        EXPECT_EQ(TrampolineSlotsInUse(), 0u);
    }
}

// The thread leaves the hooks' code after a few looks: the unload waits that
// long, and no longer.
uintptr_t* leavingThread = nullptr;
int looksBeforeLeaving = 0;
void LeaveAfterAFewLooks() {
    if (--looksBeforeLeaving == 0) *leavingThread = 0x1000;
}

TEST_F(ChainUnloadTest, TheWaitEndsWhenTheThreadHasLeftTheHooks) {
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    threads_double::instructions = {HookAddress() + 4};
    leavingThread = &threads_double::instructions[0];
    looksBeforeLeaving = 3;
    threads_double::onHold = LeaveAfterAFewLooks;
    threads_double::holds = 0;
    RemoveHooks();
    EXPECT_EQ(threads_double::holds, 3);
    EXPECT_GT(system_double::sleptMilliseconds, 0u);
    EXPECT_LT(system_double::sleptMilliseconds, 1000u);
    EXPECT_EQ(TrampolineSlotsInUse(), 0u);
    EXPECT_TRUE(modules_double::pins.empty());
}

TEST_F(ChainUnloadTest, AnEntryThatAnotherHookTookOverIsLeftAndPassesCallsOn) {
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    const Bytes ours = Entry();
    // Another hook's jump over ours; its trampoline now leads into our hook.
    const uint8_t otherJump[] = {0xE9, 0x00, 0x20, 0x00, 0x00};
    std::memcpy(createEntry, otherJump, sizeof otherJump);
    const Bytes theirs = Entry();

    RemoveHooks();
    EXPECT_EQ(Entry(), theirs);
    EXPECT_EQ(TrampolineSlotsInUse(), 1u);
    EXPECT_EQ(modules_double::pins, (std::vector<const void*>{reinterpret_cast<const void*>(HookAddress())}));
    EXPECT_TRUE(HasLine("Unloading: Direct3DCreate9 is left as it stands, as another hook has been placed over "
                        "the plugin's patch; its calls pass through."));
    EXPECT_TRUE(HasLine("Unloading: MorvelPlugin.dll stays loaded until the game ends."));

    // The hooks only pass calls on: no proc, no box, no new detour.
    uint8_t hostObject[512] = {};
    EndSceneFrame(hostObject);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(InstallCreateHook(), ChainResult::Refused);
    EXPECT_TRUE(system_double::shownBoxes.empty());

    // The other hook goes, writing our patch back: a later unload gives the
    // entry back, and the chain works again.
    std::memcpy(createEntry, ours.data(), ours.size());
    RemoveHooks();
    EXPECT_EQ(Entry(), HotPatchEntry);
    EXPECT_EQ(TrampolineSlotsInUse(), 0u);
    EndSceneFrame(hostObject);
    EXPECT_EQ(renders, 1);
}

TEST_F(ChainUnloadTest, ReleaseRunsOnceNoCallRunsThroughTheHooks) {
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    RemoveHooks(CountingRelease);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(entryAtRelease, HotPatchEntry) << "released after the entry was given back";
    RemoveHooks(nullptr);
    EXPECT_EQ(releases, 1);
}

// A frame that is drawing when the library is unloaded, and fails.
int32_t UnloadingRender(void*) {
    ++renders;
    RemoveHooks(CountingRelease);
    // Not while this frame may still draw.
    EXPECT_EQ(releases, 0);
    return -1;
}

TEST_F(ChainUnloadTest, ReleaseOfAnUnloadDuringAFrameRunsWhenTheFrameEnds) {
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    ASSERT_EQ(RegisterRenderProc(UnloadingRender), ChainResult::Done);
    uint8_t hostObject[512] = {};
    EndSceneFrame(hostObject);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(modules_double::pins.size(), 1u) << "the frame ran on in the library";
    EXPECT_TRUE(system_double::shownBoxes.empty()) << "an unloading plugin shows nothing";

    // Frames that still come through only pass on.
    EndSceneFrame(hostObject);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(releases, 1);
}

}  // namespace
