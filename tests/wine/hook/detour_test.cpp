// Detours of running 32-bit code: calls through the hook and through the
// trampoline, removal byte for byte, and the rules for a second detour.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fixtures.h"
#include "hook/detour.h"

namespace {

using Bytes = std::vector<uint8_t>;
using IntFunction = int (*)(int);

// Also used on plain byte arrays, so that both sides of a comparison are Bytes. The size must not
// pass the end of the array: the tests give 5 for a five-byte push and 7 for the shortest
// functions.
Bytes Snapshot(const void* code, size_t size = 16) {
    const uint8_t* bytes = static_cast<const uint8_t*>(code);
    return Bytes(bytes, bytes + size);
}

int hookCalls = 0;
// Each hook calls on through its own pointer, which a test must set from Detour's result before
// the patched function is called; until then it is null.
IntFunction innerOriginal = nullptr;
IntFunction outerOriginal = nullptr;

int AddThousand(int x) {
    ++hookCalls;
    return innerOriginal(x) + 1000;
}

// The two hooks add different amounts, so a result tells which of them ran: 12 from the function
// becomes 1012 through one and 11012 through both.
int AddTenThousand(int x) {
    ++hookCalls;
    return outerOriginal(x) + 10000;
}

// The window a trampoline saved, found by its end mark.
uint32_t SavedWindow(const void* trampoline) {
    const uint8_t* block = static_cast<const uint8_t*>(trampoline);
    // The mark CC 90 C3 lies five bytes after the end of the saved window, so a mark at offset 11
    // means a window of 6. The search starts at 10 because a five-byte jump needs a window of at
    // least 5. Zero means that no mark was found.
    for (uint32_t i = 10; i <= 64; ++i) {
        if (block[i] == 0xCC && block[i + 1] == 0x90 && block[i + 2] == 0xC3) return i - 5;
    }
    return 0;
}

class RunningDetour : public testing::Test {
protected:
    void SetUp() override { hookCalls = 0; }
};

TEST_F(RunningDetour, EntriesRunThroughHookAndTrampolineAndComeBackWhole) {
    struct Case {
        const char* name;
        IntFunction target;
        uint32_t window;
        int (*original)(int);
    };
    const Case cases[] = {
        {"hot-patch entry", HotPatchTarget, 5, [](int x) { return 2 * x + 1; }},
        {"frame entry", FrameTarget, 6, [](int x) { return 3 * x; }},
    };
    for (const Case& c : cases) {
        hookCalls = 0;
        Bytes before = Snapshot(reinterpret_cast<void*>(c.target));
        void* trampoline = Detour(reinterpret_cast<void*>(c.target), reinterpret_cast<void*>(&AddThousand),
                                  PatchKind::NearJump, 0);
        ASSERT_NE(trampoline, nullptr) << c.name;
        innerOriginal = reinterpret_cast<IntFunction>(trampoline);
        EXPECT_EQ(SavedWindow(trampoline), c.window) << c.name;
        EXPECT_EQ(Snapshot(trampoline, c.window), Snapshot(before.data(), c.window)) << c.name;

        EXPECT_EQ(c.target(21), c.original(21) + 1000) << c.name;
        EXPECT_EQ(innerOriginal(21), c.original(21)) << c.name;
        EXPECT_EQ(hookCalls, 1) << c.name;

        EXPECT_EQ(RemoveDetour(trampoline), 1) << c.name;
        EXPECT_EQ(Snapshot(reinterpret_cast<void*>(c.target)), before) << c.name;
        EXPECT_EQ(c.target(21), c.original(21)) << c.name;
    }
}

uint32_t (*fsOriginal)() = nullptr;
// Adds nothing to the result, so the thread block's address must come back the same with and
// without the hook.
uint32_t FsHook() {
    ++hookCalls;
    return fsOriginal();
}

TEST_F(RunningDetour, LoadThroughFsIsMovedIntact) {
    uint32_t threadBlock = reinterpret_cast<uint32_t>(NtCurrentTeb());
    Bytes before = Snapshot(reinterpret_cast<void*>(&FsLoadTarget), 7);
    void* trampoline = Detour(reinterpret_cast<void*>(&FsLoadTarget), reinterpret_cast<void*>(&FsHook),
                              PatchKind::NearJump, 0);
    ASSERT_NE(trampoline, nullptr);
    fsOriginal = reinterpret_cast<uint32_t (*)()>(trampoline);
    EXPECT_EQ(SavedWindow(trampoline), 6u);
    EXPECT_EQ(FsLoadTarget(), threadBlock);
    EXPECT_EQ(fsOriginal(), threadBlock);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(RemoveDetour(trampoline), 1);
    EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&FsLoadTarget), 7), before);
}

TEST_F(RunningDetour, EveryPatchKindRuns) {
    const uint8_t firstByte[] = {0xE9, 0x68, 0x90, 0x90, 0xF9, 0xF8};
    Bytes before = Snapshot(reinterpret_cast<void*>(&FrameTarget));
    const int lastKind = static_cast<int>(PatchKind::CarryClearJump);
    for (int kind = static_cast<int>(PatchKind::NearJump); kind <= lastKind; ++kind) {
        hookCalls = 0;
        void* trampoline = Detour(reinterpret_cast<void*>(&FrameTarget), reinterpret_cast<void*>(&AddThousand),
                                  static_cast<PatchKind>(kind), 0);
        ASSERT_NE(trampoline, nullptr) << kind;
        innerOriginal = reinterpret_cast<IntFunction>(trampoline);
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&FrameTarget)[0], firstByte[kind]) << kind;
        EXPECT_EQ(FrameTarget(4), 1012) << kind;
        EXPECT_EQ(innerOriginal(4), 12) << kind;
        EXPECT_EQ(hookCalls, 1) << kind;
        EXPECT_EQ(RemoveDetour(trampoline), 1) << kind;
        EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&FrameTarget)), before) << kind;
    }
}

TEST_F(RunningDetour, EntriesThatEndTooSoonAreRefusedUntouched) {
    struct Case {
        const char* name;
        int (*target)();
        bool callable;
    };
    const Case cases[] = {
        {"jmp short", ShortJumpFirstTarget, true},
        {"ret", ReturnFirstTarget, false},
    };
    for (const Case& c : cases) {
        Bytes before = Snapshot(reinterpret_cast<void*>(c.target), 7);
        EXPECT_EQ(Detour(reinterpret_cast<void*>(c.target), reinterpret_cast<void*>(&AddThousand), PatchKind::NearJump, 0),
                  nullptr)
            << c.name;
        EXPECT_EQ(Snapshot(reinterpret_cast<void*>(c.target), 7), before) << c.name;
        if (c.callable) {
            EXPECT_EQ(c.target(), 7) << c.name;
        }
    }
}

// Entries as other hooks leave them: the detour stands over the other's
// jump, the function still gives its result through the trampoline, the
// other hook still runs, and no byte the other resumes at is written.
TEST_F(RunningDetour, StandsOverAnotherHookAndBothRun) {
    struct Case {
        const char* name;
        IntFunction target;
        int32_t windowStart;  // from the entry
        int32_t windowSize;   // the other's push and ret are taken whole
        int (*original)(int);
        uint32_t otherCallsPerCall;
    };
    const Case cases[] = {
        {"E9 at the entry", OtherJumpTarget, 0, 5, [](int x) { return 3 * x; }, 1},
        {"hot-patch short jump", OtherHotPatchTarget, -5, 5, [](int x) { return 2 * x + 1; }, 1},
        {"push/ret", OtherPushReturnTarget, 0, 6, [](int x) { return 3 * x; }, 1},
        {"call rel32", CallFirstHookTarget, 0, 5, [](int x) { return 2 * x + 1; }, 1},
        {"export-style jmp rel32", reinterpret_cast<IntFunction>(reinterpret_cast<void*>(JumpFirstTarget)), 0, 5,
         [](int) { return 7; }, 0},
        {"call rel32, then ret", reinterpret_cast<IntFunction>(reinterpret_cast<void*>(CallFirstTarget)), 0, 5,
         [](int) { return 7; }, 0},
    };
    for (const Case& c : cases) {
        hookCalls = 0;
        otherHookCalls = 0;
        const uint8_t* entry = reinterpret_cast<const uint8_t*>(c.target);
        const uint8_t* around = entry - 8;  // the padding before the entry too
        Bytes before = Snapshot(around, 24);
        void* trampoline = Detour(const_cast<uint8_t*>(entry), reinterpret_cast<void*>(&AddThousand), PatchKind::NearJump, 0);
        ASSERT_NE(trampoline, nullptr) << c.name;
        innerOriginal = reinterpret_cast<IntFunction>(trampoline);

        // Only the bytes of the window changed.
        Bytes after = Snapshot(around, 24);
        for (int32_t i = 0; i < 24; ++i) {
            const int32_t fromWindow = i - 8 - c.windowStart;
            if (fromWindow >= 0 && fromWindow < c.windowSize) continue;
            EXPECT_EQ(after[i], before[i]) << c.name << " byte " << i - 8;
        }
        EXPECT_EQ(after[8 + c.windowStart], 0xE9) << c.name;

        EXPECT_EQ(c.target(21), c.original(21) + 1000) << c.name;
        EXPECT_EQ(innerOriginal(-4), c.original(-4)) << c.name;
        EXPECT_EQ(hookCalls, 1) << c.name;
        EXPECT_EQ(otherHookCalls, 2 * c.otherCallsPerCall) << c.name;

        EXPECT_EQ(RemoveDetour(trampoline), 1) << c.name;
        EXPECT_EQ(Snapshot(around, 24), before) << c.name;
        EXPECT_EQ(c.target(21), c.original(21)) << c.name;
        EXPECT_EQ(otherHookCalls, 3 * c.otherCallsPerCall) << c.name;
    }
}

// Writes code bytes as another hook does, without asking anyone.
void WriteCodeBytes(void* at, const Bytes& bytes) {
    DWORD previous = 0;
    ASSERT_TRUE(VirtualProtect(at, bytes.size(), PAGE_EXECUTE_READWRITE, &previous));
    std::memcpy(at, bytes.data(), bytes.size());
    VirtualProtect(at, bytes.size(), previous, &previous);
    FlushInstructionCache(GetCurrentProcess(), at, bytes.size());
}

// A call that is on its way through the trampoline when the other hook
// under the detour leaves, writing back the bytes it had taken: the
// trampoline leads into the other's hook, never back into the entry.
TEST_F(RunningDetour, ATrampolineOverAPushReturnHookOutlivesItsUnhook) {
    void* entry = reinterpret_cast<void*>(&OtherPushReturnTarget);
    const Bytes before = Snapshot(entry, 6);
    void* trampoline = Detour(entry, reinterpret_cast<void*>(&AddThousand), PatchKind::NearJump, 0);
    ASSERT_NE(trampoline, nullptr);
    const Bytes patched = Snapshot(entry, 6);

    // The other's hook gives the entry the function's own first bytes back.
    otherHookCalls = 0;
    WriteCodeBytes(entry, {0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10});
    EXPECT_EQ(reinterpret_cast<IntFunction>(trampoline)(-4), -12);
    EXPECT_EQ(otherHookCalls, 1u);

    // Put back as the detour left it, then removed.
    WriteCodeBytes(entry, patched);
    EXPECT_EQ(RemoveDetour(trampoline), 1);
    EXPECT_EQ(Snapshot(entry, 6), before);
}

using RegisterFunction = __attribute__((regparm(1))) int (*)(int);
RegisterFunction conditionalOriginal = nullptr;
__attribute__((regparm(1))) int ConditionalHook(int x) {
    ++hookCalls;
    return conditionalOriginal(x) + 1000;
}

TEST_F(RunningDetour, ConditionalJumpInTheWindowTakesBothWays) {
    Bytes before = Snapshot(reinterpret_cast<void*>(&ConditionalFirstTarget), 12);
    void* trampoline = Detour(reinterpret_cast<void*>(&ConditionalFirstTarget),
                              reinterpret_cast<void*>(&ConditionalHook), PatchKind::NearJump, 0);
    ASSERT_NE(trampoline, nullptr);
    conditionalOriginal = reinterpret_cast<RegisterFunction>(trampoline);
    EXPECT_EQ(ConditionalFirstTarget(21), 1042);
    EXPECT_EQ(ConditionalFirstTarget(-5), 999);
    EXPECT_EQ(conditionalOriginal(0), 0);
    EXPECT_EQ(conditionalOriginal(-1), -1);
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(RemoveDetour(trampoline), 1);
    EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&ConditionalFirstTarget), 12), before);
    EXPECT_EQ(ConditionalFirstTarget(-5), -1);
}

// Two detours of one entry, the second over the first's patch of any kind:
// both hooks run, and each comes off in either order without undoing the
// other.
TEST_F(RunningDetour, SecondDetourStandsOverEveryRelativePatch) {
    Bytes before = Snapshot(reinterpret_cast<void*>(&FrameTarget));
    const PatchKind relativeKinds[] = {PatchKind::NearJump, PatchKind::NopNearJump, PatchKind::TwoNopsNearJump,
                                       PatchKind::CarrySetJump, PatchKind::CarryClearJump};
    for (PatchKind relative : relativeKinds) {
        const int kind = static_cast<int>(relative);
        hookCalls = 0;
        void* first = Detour(reinterpret_cast<void*>(&FrameTarget), reinterpret_cast<void*>(&AddThousand),
                             static_cast<PatchKind>(kind), 0);
        ASSERT_NE(first, nullptr) << kind;
        innerOriginal = reinterpret_cast<IntFunction>(first);
        Bytes afterFirst = Snapshot(reinterpret_cast<void*>(&FrameTarget));
        void* second = Detour(reinterpret_cast<void*>(&FrameTarget), reinterpret_cast<void*>(&AddTenThousand),
                              PatchKind::NearJump, 0);
        ASSERT_NE(second, nullptr) << kind;
        outerOriginal = reinterpret_cast<IntFunction>(second);
        EXPECT_EQ(FrameTarget(4), 11012) << kind;
        EXPECT_EQ(hookCalls, 2) << kind;

        // The first cannot come off under the second: it leaves the entry
        // as it is, and both hooks go on running.
        EXPECT_EQ(RestoreEntry(first), RestoreResult::EntryChanged) << kind;
        EXPECT_EQ(FrameTarget(4), 11012) << kind;

        EXPECT_EQ(RemoveDetour(second), 1) << kind;
        EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&FrameTarget)), afterFirst) << kind;
        EXPECT_EQ(RemoveDetour(first), 1) << kind;
        EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&FrameTarget)), before) << kind;
        EXPECT_EQ(FrameTarget(4), 12) << kind;
    }
}

TEST_F(RunningDetour, SecondDetourOverAPushReturnPatchChainsBothHooks) {
    Bytes before = Snapshot(reinterpret_cast<void*>(&FrameTarget));
    void* inner = Detour(reinterpret_cast<void*>(&FrameTarget), reinterpret_cast<void*>(&AddThousand),
                         PatchKind::PushReturn, 0);
    ASSERT_NE(inner, nullptr);
    innerOriginal = reinterpret_cast<IntFunction>(inner);
    Bytes afterInner = Snapshot(reinterpret_cast<void*>(&FrameTarget));

    void* outer = Detour(reinterpret_cast<void*>(&FrameTarget), reinterpret_cast<void*>(&AddTenThousand),
                         PatchKind::NearJump, 0);
    ASSERT_NE(outer, nullptr);
    outerOriginal = reinterpret_cast<IntFunction>(outer);
    // The outer trampoline is the inner hook's push and ret, moved whole, and
    // its end mark: no jump back into the entry, where the ret would no
    // longer stand once the inner hook has given its bytes back.
    uint8_t pushReturn[9] = {0x68, 0, 0, 0, 0, 0xC3, 0xCC, 0x90, 0xC3};
    uint32_t innerHook = reinterpret_cast<uint32_t>(&AddThousand);
    std::memcpy(pushReturn + 1, &innerHook, 4);
    EXPECT_EQ(Snapshot(outer, sizeof pushReturn), Snapshot(pushReturn, sizeof pushReturn));

    EXPECT_EQ(FrameTarget(4), 11012);
    EXPECT_EQ(hookCalls, 2);

    // Removed in the reverse order, each removal gives back what it found.
    EXPECT_EQ(RemoveDetour(outer), 1);
    EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&FrameTarget)), afterInner);
    EXPECT_EQ(RemoveDetour(inner), 1);
    EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&FrameTarget)), before);
    EXPECT_EQ(FrameTarget(4), 12);
}

}  // namespace
