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
    // The window is the number of bytes in whole instructions that cover the five-byte jump. The
    // hot-patch entry has 2 + 1 + 2 = 5; the frame entry has 1 + 2 = 3, and the three-byte sub
    // that follows makes it 6. The original function computes the expected value without touching
    // the patched code.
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
        // SetUp runs once per test, not per case, so the count is cleared here.
        hookCalls = 0;
        Bytes before = Snapshot(reinterpret_cast<void*>(c.target));
        void* trampoline = Detour(reinterpret_cast<void*>(c.target), reinterpret_cast<void*>(&AddThousand),
                                  PatchNearJump, 0);
        ASSERT_NE(trampoline, nullptr) << c.name;
        innerOriginal = reinterpret_cast<IntFunction>(trampoline);
        EXPECT_EQ(SavedWindow(trampoline), c.window) << c.name;
        // The trampoline has to begin with the displaced instructions exactly as they stood.
        EXPECT_EQ(Snapshot(trampoline, c.window), Snapshot(before.data(), c.window)) << c.name;

        // For 21 the hot-patch entry gives 43 and 1043 through the hook, the frame entry 63 and
        // 1063.
        EXPECT_EQ(c.target(21), c.original(21) + 1000) << c.name;
        EXPECT_EQ(innerOriginal(21), c.original(21)) << c.name;
        // The direct call of the trampoline goes round the hook, so only the call through the
        // entry is counted.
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
                              PatchNearJump, 0);
    ASSERT_NE(trampoline, nullptr);
    fsOriginal = reinterpret_cast<uint32_t (*)()>(trampoline);
    // The load is one instruction: the FS prefix, the opcode and a four-byte address, six bytes in
    // all. A window of five would cut it.
    EXPECT_EQ(SavedWindow(trampoline), 6u);
    EXPECT_EQ(FsLoadTarget(), threadBlock);
    EXPECT_EQ(fsOriginal(), threadBlock);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(RemoveDetour(trampoline), 1);
    EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&FsLoadTarget), 7), before);
}

TEST_F(RunningDetour, EveryPatchKindRuns) {
    // Indexed by the patch kind, so the kinds must count up from zero in this order: a near jump,
    // a push, two kinds that start with a nop, then stc and clc.
    const uint8_t firstByte[] = {0xE9, 0x68, 0x90, 0x90, 0xF9, 0xF8};
    Bytes before = Snapshot(reinterpret_cast<void*>(&FrameTarget));
    for (int kind = PatchNearJump; kind <= PatchCarryClearJump; ++kind) {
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

TEST_F(RunningDetour, EntriesThatBeginWithAJumpOrReturnAreRefusedUntouched) {
    struct Case {
        const char* name;
        int (*target)();
        // A bare ret sets no result, so EAX holds whatever was there before and its value cannot
        // be checked.
        bool callable;
    };
    const Case cases[] = {
        {"call", CallFirstTarget, true},
        {"jmp", JumpFirstTarget, true},
        {"jmp short", ShortJumpFirstTarget, true},
        {"ret", ReturnFirstTarget, false},
    };
    for (const Case& c : cases) {
        Bytes before = Snapshot(reinterpret_cast<void*>(c.target), 7);
        EXPECT_EQ(Detour(reinterpret_cast<void*>(c.target), reinterpret_cast<void*>(&AddThousand), PatchNearJump, 0),
                  nullptr)
            << c.name;
        EXPECT_EQ(Snapshot(reinterpret_cast<void*>(c.target), 7), before) << c.name;
        if (c.callable) {
            EXPECT_EQ(c.target(), 7) << c.name;
        }
    }
}

TEST_F(RunningDetour, SecondDetourIsRefusedOverEveryRelativePatch) {
    Bytes before = Snapshot(reinterpret_cast<void*>(&FrameTarget));
    // PatchPushReturn is left out because its push holds an absolute address, which can be moved;
    // the next test covers it.
    for (int kind : {PatchNearJump, PatchNopNearJump, PatchTwoNopsNearJump, PatchCarrySetJump, PatchCarryClearJump}) {
        void* first = Detour(reinterpret_cast<void*>(&FrameTarget), reinterpret_cast<void*>(&AddThousand),
                             static_cast<PatchKind>(kind), 0);
        ASSERT_NE(first, nullptr) << kind;
        innerOriginal = reinterpret_cast<IntFunction>(first);
        Bytes patched = Snapshot(reinterpret_cast<void*>(&FrameTarget));
        EXPECT_EQ(Detour(reinterpret_cast<void*>(&FrameTarget), reinterpret_cast<void*>(&AddTenThousand),
                         PatchNearJump, 0),
                  nullptr)
            << kind;
        // A refusal must leave the first patch as it was, and the call after it must still run the
        // first hook: 3 * 4 + 1000 = 1012.
        EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&FrameTarget)), patched) << kind;
        EXPECT_EQ(FrameTarget(4), 1012) << kind;
        EXPECT_EQ(RemoveDetour(first), 1) << kind;
        EXPECT_EQ(Snapshot(reinterpret_cast<void*>(&FrameTarget)), before) << kind;
    }
}

TEST_F(RunningDetour, SecondDetourOverAPushReturnPatchChainsBothHooks) {
    Bytes before = Snapshot(reinterpret_cast<void*>(&FrameTarget));
    void* inner = Detour(reinterpret_cast<void*>(&FrameTarget), reinterpret_cast<void*>(&AddThousand),
                         PatchPushReturn, 0);
    ASSERT_NE(inner, nullptr);
    innerOriginal = reinterpret_cast<IntFunction>(inner);
    Bytes afterInner = Snapshot(reinterpret_cast<void*>(&FrameTarget));

    void* outer = Detour(reinterpret_cast<void*>(&FrameTarget), reinterpret_cast<void*>(&AddTenThousand),
                         PatchNearJump, 0);
    ASSERT_NE(outer, nullptr);
    outerOriginal = reinterpret_cast<IntFunction>(outer);
    // The outer trampoline begins with the push of the inner hook's address.
    uint8_t push[5] = {0x68};
    uint32_t innerHook = reinterpret_cast<uint32_t>(&AddThousand);
    std::memcpy(push + 1, &innerHook, 4);
    // The push is saved as it stands. Run from the trampoline, it still leads to the inner hook,
    // because its address does not depend on where it sits.
    EXPECT_EQ(Snapshot(outer, 5), Snapshot(push, 5));
    EXPECT_EQ(SavedWindow(outer), 5u);

    // The entry jumps to the outer hook, whose trampoline leads to the inner hook, whose
    // trampoline runs the function: 12, then 1012, then 11012.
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
