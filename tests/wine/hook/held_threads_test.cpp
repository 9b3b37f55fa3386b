// Entries rewritten while another thread runs through them: the other
// threads are held still, and one that stopped inside the window or the
// trampoline goes on at the same instruction in the other.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "hook/detour.h"
#include "hook/trampoline_pool.h"
#include "platform/threads.h"
#include "spinning_entry.h"

namespace {

// How often the entry is detoured and restored under the running thread.
constexpr int kRounds = 3000;

struct Spinner {
    volatile LONG stop = 0;
    volatile LONG calls = 0;
    volatile LONG wrong = 0;
};

DWORD WINAPI SpinThroughTheEntry(void* argument) {
    Spinner& spinner = *static_cast<Spinner*>(argument);
    int (*volatile target)(int) = SpinTarget;
    for (int x = 0; !spinner.stop; x = (x + 1) & 0xFFFF) {
        if (target(x) != 2 * x + 1) InterlockedIncrement(&spinner.wrong);
        InterlockedIncrement(&spinner.calls);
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

// Where the held threads stand against the hook and the trampoline.
struct Places {
    int onHook = 0;
    int inTrampoline = 0;
};

Places HeldPlaces(const void* trampoline) {
    Places places;
    const uint32_t hookSize = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&SpinHookEnd) -
                                                    reinterpret_cast<uintptr_t>(&SpinHook));
    for (uint32_t i = 0; i < HeldThreadCount(); ++i) {
        const uintptr_t instruction = HeldThreadInstruction(i);
        if (Inside(instruction, reinterpret_cast<const void*>(&SpinHook), hookSize)) ++places.onHook;
        if (Inside(instruction, trampoline, TrampolineSlotSize)) ++places.inTrampoline;
    }
    return places;
}

TEST(HeldThreads, ThreadRunningThroughAnEntryWhileItIsDetouredAndRestoredAlwaysGetsItsResult) {
    Spinner spinner;
    HANDLE thread = CreateThread(nullptr, 0, SpinThroughTheEntry, &spinner, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForCalls(spinner, 1000);

    int leftInTrampoline = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        ASSERT_EQ(PlaceDetour(reinterpret_cast<void*>(&SpinTarget), reinterpret_cast<const void*>(&SpinHook),
                              PatchNearJump, 0, &spinTrampoline),
                  DetourRefusal::None);
        void* trampoline = spinTrampoline.load();
        WaitForCalls(spinner, 1 + round % 3);

        // Restored with the threads held, and looked at in the same hold: no
        // thread may be left in the trampoline's copy of the window.
        HoldOtherThreads();
        const RestoreResult restored = RestoreEntry(trampoline);
        Places places = HeldPlaces(trampoline);
        ReleaseOtherThreads();
        ASSERT_EQ(restored, RestoreResult::Restored);
        leftInTrampoline += places.inTrampoline;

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

    spinner.stop = 1;
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeThread(thread, &exitCode);
    CloseHandle(thread);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(spinner.wrong, 0);
    EXPECT_EQ(leftInTrampoline, 0);
    EXPECT_GT(spinHookCalls, 0u) << "the calls went through the hook";
    EXPECT_EQ(TrampolineSlotsInUse(), 0u);
}

}  // namespace
