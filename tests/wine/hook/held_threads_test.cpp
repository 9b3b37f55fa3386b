// Entries rewritten while another thread runs through them: the other
// threads are held still, and one that stopped inside the window or the
// trampoline goes on at the same instruction in the other.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "hook/detour.h"
#include "hook/trampoline_pool.h"
#include "platform/threads.h"
#include "spinning_entry.h"
#include "wine/support/thread_end.h"

namespace {

// How often the entry is detoured and restored under the running thread.
constexpr int kRounds = 1000;
// The bytes of SpinTarget that the patch covers.
constexpr uint32_t SpinWindow = 5;

struct Spinner {
    volatile LONG stop = 0;
    volatile LONG calls = 0;
    volatile LONG wrong = 0;
};

DWORD WINAPI SpinThroughTheEntry(void* argument) {
    Spinner& spinner = *static_cast<Spinner*>(argument);
    int (*volatile target)(int) = SpinTarget;
    // One writer each: plain stores keep the loop short, so that the thread
    // spends much of its time in the entry's window.
    for (int x = 0; !spinner.stop; x = (x + 1) & 0xFFFF) {
        if (target(x) != 2 * x + 1) spinner.wrong = spinner.wrong + 1;
        spinner.calls = spinner.calls + 1;
    }
    return 0;
}

void WaitForCalls(const Spinner& spinner, LONG count) {
    const LONG start = spinner.calls;
    while (spinner.calls - start < count) SwitchToThread();
}

bool Inside(uintptr_t instruction, const void* start, uint32_t size) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(start);
    return instruction >= at && instruction < at + size;
}

// Where the held threads stand against the entry's window, the hook and the
// trampoline.
struct Places {
    int insideWindow = 0;  // past the window's first byte
    int onHook = 0;
    int inTrampoline = 0;
};

Places HeldPlaces(const void* trampoline) {
    Places places;
    const uintptr_t entry = reinterpret_cast<uintptr_t>(&SpinTarget);
    const uint32_t hookSize = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&SpinHookEnd) -
                                                    reinterpret_cast<uintptr_t>(&SpinHook));
    for (uint32_t i = 0; i < HeldThreadCount(); ++i) {
        const uintptr_t instruction = HeldThreadInstruction(i);
        if (instruction > entry && instruction < entry + SpinWindow) ++places.insideWindow;
        if (Inside(instruction, reinterpret_cast<const void*>(&SpinHook), hookSize)) ++places.onHook;
        if (trampoline && Inside(instruction, trampoline, TrampolineSlotSize)) ++places.inTrampoline;
    }
    return places;
}

TEST(HeldThreads, ThreadRunningThroughAnEntryWhileItIsDetouredAndRestoredAlwaysGetsItsResult) {
    Spinner spinner;
    HANDLE thread = CreateThread(nullptr, 0, SpinThroughTheEntry, &spinner, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForCalls(spinner, 1000);

    // Each rewrite runs inside a hold of the test's own, so that where the
    // threads stand afterwards can be seen before any of them moves on.
    int movedIn = 0;
    int leftInWindow = 0;
    int movedBack = 0;
    int leftInTrampoline = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        // Detoured: no thread may stand inside the window's new bytes.
        HoldOtherThreads();
        const Places before = HeldPlaces(nullptr);
        const DetourRefusal placed = PlaceDetour(reinterpret_cast<void*>(&SpinTarget),
                                                 reinterpret_cast<const void*>(&SpinHook), PatchKind::NearJump, 0,
                                                 &spinTrampoline);
        void* trampoline = spinTrampoline.load();
        const Places detoured = HeldPlaces(trampoline);
        ReleaseOtherThreads();
        ASSERT_EQ(placed, DetourRefusal::None);
        leftInWindow += detoured.insideWindow;
        if (before.insideWindow) movedIn += detoured.inTrampoline;
        WaitForCalls(spinner, 1 + round % 3);

        // Restored: no thread may be left in the trampoline's copy of the
        // window.
        HoldOtherThreads();
        const Places running = HeldPlaces(trampoline);
        const RestoreResult restored = RestoreEntry(trampoline);
        Places places = HeldPlaces(trampoline);
        ReleaseOtherThreads();
        ASSERT_EQ(restored, RestoreResult::Restored);
        leftInTrampoline += places.inTrampoline;
        movedBack += running.inTrampoline - places.inTrampoline;

        // A thread that had taken the entry's jump, but not yet the hook's,
        // goes on through the trampoline: it is freed once no thread is
        // there, as the hook chain frees it.
        while (places.onHook || places.inTrampoline) {
            SwitchToThread();
            HoldOtherThreads();
            places = HeldPlaces(trampoline);
            ReleaseOtherThreads();
        }
        FreeTrampoline(trampoline);
    }
    std::printf("%d rounds: %d threads moved into the trampoline, %d back into the entry\n", kRounds, movedIn,
                movedBack);

    spinner.stop = 1;
    const ThreadEnd end = JoinThread(thread, 10000);
    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.exitCode, 0u);
    EXPECT_EQ(spinner.wrong, 0);
    EXPECT_EQ(leftInWindow, 0);
    EXPECT_EQ(leftInTrampoline, 0);
    EXPECT_GT(spinHookCalls, 0u) << "the calls went through the hook";
    EXPECT_EQ(TrampolineSlotsInUse(), 0u);
}

}  // namespace
