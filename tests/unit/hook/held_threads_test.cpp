// Threads that stand in code while it is rewritten: held while the window
// changes, and moved to where their instruction now stands, by the record's
// map between window and trampoline.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "hook/detour.h"
#include "hook/trampoline_pool.h"
#include "support/memory_double.h"
#include "support/threads_double.h"

namespace {

using Places = std::vector<uintptr_t>;

// The code and the double's trampolines lie in the test program's own data,
// so the 32-bit offsets between them are exact.
alignas(16) uint8_t code[32];
alignas(16) uint8_t hook[16];

// push ebp; je +16; mov ebp, esp. The je moves to the trampoline as an
// inverted short jump over a near jump, so the offsets behind it differ:
// window 0, 1, 3 and the end 5 stand at trampoline 0, 1, 8 and 10.
const uint8_t Entry[] = {0x55, 0x74, 0x10, 0x8B, 0xEC};
constexpr uint32_t Outside = 0x40;  // an address far from both blocks, as an offset into code

uintptr_t At(const void* block, uint32_t offset) { return reinterpret_cast<uintptr_t>(block) + offset; }

class HeldThreadsTest : public testing::Test {
protected:
    void SetUp() override {
        memory_double::Reset();
        threads_double::Reset();
        std::memset(code, 0x90, sizeof code);
        std::memcpy(code, Entry, sizeof Entry);
    }
    void TearDown() override {
        EXPECT_EQ(threads_double::holdDepth, 0);
        EXPECT_EQ(TrampolineSlotsInUse(), 0u);
    }
};

TEST_F(HeldThreadsTest, PatchingMovesThreadsInsideTheWindowToTheTrampoline) {
    // Threads at every interesting place of the window; what each must
    // become, the trampoline's address being known only afterwards.
    struct Case {
        uint32_t windowOffset;
        bool moved;
        uint32_t trampolineOffset;
    };
    const Case cases[] = {
        {0, false, 0},  // about to take the jump into the hook
        {1, true, 1},   // at the je
        {2, false, 0},  // inside the je: no thread stops there
        {3, true, 8},   // at the mov, behind the je's longer form
        {5, false, 0},  // behind the window
    };
    for (const Case& c : cases) threads_double::instructions.push_back(At(code, c.windowOffset));
    threads_double::instructions.push_back(At(code, Outside));

    void* trampoline = Detour(code, hook, PatchKind::NearJump, 0);
    ASSERT_NE(trampoline, nullptr);
    EXPECT_EQ(threads_double::holds, 1);
    Places expected;
    for (const Case& c : cases) expected.push_back(c.moved ? At(trampoline, c.trampolineOffset) : At(code, c.windowOffset));
    expected.push_back(At(code, Outside));
    EXPECT_EQ(threads_double::instructions, expected);
    EXPECT_EQ(RemoveDetour(trampoline), 1);
}

TEST_F(HeldThreadsTest, RestoringMovesThreadsInTheTrampolineBackToTheWindow) {
    void* trampoline = Detour(code, hook, PatchKind::NearJump, 0);
    ASSERT_NE(trampoline, nullptr);
    struct Case {
        uint32_t trampolineOffset;
        bool moved;
        uint32_t windowOffset;
    };
    const Case cases[] = {
        {0, true, 0},    // the push
        {1, true, 1},    // the inverted je
        {3, false, 0},   // the near jump of its longer form: the thread has chosen the branch
        {8, true, 3},    // the mov
        {10, true, 5},   // the jump back
        {11, false, 0},  // inside the jump back
    };
    threads_double::moves.clear();
    for (const Case& c : cases) threads_double::instructions.push_back(At(trampoline, c.trampolineOffset));

    ASSERT_EQ(RestoreEntry(trampoline), RestoreResult::Restored);
    EXPECT_EQ(threads_double::holds, 2);
    Places expected;
    for (const Case& c : cases) expected.push_back(c.moved ? At(code, c.windowOffset) : At(trampoline, c.trampolineOffset));
    EXPECT_EQ(threads_double::instructions, expected);
    FreeTrampoline(trampoline);
}

TEST_F(HeldThreadsTest, AnEntryThatIsNotRestoredMovesNoThread) {
    void* trampoline = Detour(code, hook, PatchKind::NearJump, 0);
    ASSERT_NE(trampoline, nullptr);
    const uint8_t otherJump[] = {0xE9, 0x00, 0x10, 0x00, 0x00};
    std::memcpy(code, otherJump, sizeof otherJump);
    threads_double::instructions = {At(trampoline, 0), At(trampoline, 8)};
    const Places before = threads_double::instructions;

    EXPECT_EQ(RestoreEntry(trampoline), RestoreResult::EntryChanged);
    EXPECT_EQ(threads_double::instructions, before);
    EXPECT_EQ(threads_double::holdDepth, 0);
    FreeTrampoline(trampoline);
}

}  // namespace
