// Moving a window's instructions into a trampoline, from chosen addresses:
// every relative form in both directions, the window's end, branches into
// the window, the offset maps, and the forms another hook leaves at an entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "hook/relocation.h"
#include "hook/trampoline_pool.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t WindowAt = 0x00401000;
constexpr uint32_t TrampolineAt = 0x00900000;

// The four bytes of a word, to build expected code from.
Bytes Word(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// A near jump or call standing at trampoline offset `at`, to target.
Bytes JumpAt(uint8_t opcode, uint32_t at, uint32_t target) {
    return Bytes{opcode} + Word(target - (TrampolineAt + at + 5));
}
// The inverted condition over a near jump, at trampoline offset `at`.
Bytes ConditionalAt(uint8_t invertedOpcode, uint32_t at, uint32_t target) {
    return Bytes{invertedOpcode, 0x05} + JumpAt(0xE9, at + 2, target);
}
const Bytes EndMark = {0xCC, 0x90, 0xC3};

struct MoveCase {
    const char* name;
    Bytes code;  // the window and what stands behind it
    uint32_t windowSize;
    Bytes trampoline;
    std::vector<InstructionPlace> places;
};

std::vector<MoveCase> MoveCases() {
    const uint32_t w = WindowAt;
    return {
        {"ordinary prologue, copied", {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45}, 5,
         Bytes{0x8B, 0xFF, 0x55, 0x8B, 0xEC} + JumpAt(0xE9, 5, w + 5) + EndMark, {{0, 0}, {2, 2}, {3, 3}, {5, 5}}},
        {"jmp rel32 forward ends the window", {0xE9, 0x00, 0x01, 0x00, 0x00, 0x55, 0x8B}, 5,
         JumpAt(0xE9, 0, w + 5 + 0x100) + EndMark, {{0, 0}}},
        {"jmp rel32 backward", {0xE9, 0xF0, 0xFF, 0xFF, 0xFF, 0xCC}, 5, JumpAt(0xE9, 0, w + 5 - 0x10) + EndMark,
         {{0, 0}}},
        {"jmp rel8 forward grows, nothing behind it copied", {0x55, 0x8B, 0xEC, 0xEB, 0x10, 0xCC, 0xCC}, 5,
         Bytes{0x55, 0x8B, 0xEC} + JumpAt(0xE9, 3, w + 5 + 0x10) + EndMark, {{0, 0}, {1, 1}, {3, 3}}},
        {"jmp rel8 backward", {0x55, 0x8B, 0xEC, 0xEB, 0x80}, 5,
         Bytes{0x55, 0x8B, 0xEC} + JumpAt(0xE9, 3, w + 5 - 0x80) + EndMark, {{0, 0}, {1, 1}, {3, 3}}},
        {"call rel32 forward returns into the trampoline", {0xE8, 0x10, 0x00, 0x00, 0x00, 0xC3}, 5,
         JumpAt(0xE8, 0, w + 5 + 0x10) + JumpAt(0xE9, 5, w + 5) + EndMark, {{0, 0}, {5, 5}}},
        {"call rel32 backward", {0xE8, 0x00, 0xF0, 0xFF, 0xFF, 0xC3}, 5,
         JumpAt(0xE8, 0, w + 5 - 0x1000) + JumpAt(0xE9, 5, w + 5) + EndMark, {{0, 0}, {5, 5}}},
        {"je rel8 forward", {0x55, 0x74, 0x10, 0x8B, 0xEC}, 5,
         Bytes{0x55} + ConditionalAt(0x75, 1, w + 3 + 0x10) + Bytes{0x8B, 0xEC} + JumpAt(0xE9, 10, w + 5) + EndMark,
         {{0, 0}, {1, 1}, {3, 8}, {5, 10}}},
        {"jl rel8 backward", {0x55, 0x7C, 0xF0, 0x8B, 0xEC}, 5,
         Bytes{0x55} + ConditionalAt(0x7D, 1, w + 3 - 0x10) + Bytes{0x8B, 0xEC} + JumpAt(0xE9, 10, w + 5) + EndMark,
         {{0, 0}, {1, 1}, {3, 8}, {5, 10}}},
        {"je rel32 forward", {0x0F, 0x84, 0x00, 0x01, 0x00, 0x00}, 6,
         ConditionalAt(0x75, 0, w + 6 + 0x100) + JumpAt(0xE9, 7, w + 6) + EndMark, {{0, 0}, {6, 7}}},
        {"jg rel32 backward", {0x0F, 0x8F, 0xF0, 0xFF, 0xFF, 0xFF}, 6,
         ConditionalAt(0x7E, 0, w + 6 - 0x10) + JumpAt(0xE9, 7, w + 6) + EndMark, {{0, 0}, {6, 7}}},
        {"stc; jc rel32 of another hook", {0xF9, 0x0F, 0x82, 0x00, 0x20, 0x00, 0x00}, 7,
         Bytes{0xF9} + ConditionalAt(0x73, 1, w + 7 + 0x2000) + JumpAt(0xE9, 8, w + 7) + EndMark,
         {{0, 0}, {1, 1}, {7, 8}}},
        {"jmp [abs32] copied as it stands", {0xFF, 0x25, 0x78, 0x56, 0x34, 0x12, 0xCC}, 6,
         Bytes{0xFF, 0x25, 0x78, 0x56, 0x34, 0x12} + EndMark, {{0, 0}}},
        // Another hook's absolute jump of two instructions moves whole: a jump
        // back between them would land in the middle of the bytes that the
        // other hook writes back when it leaves.
        {"push imm32; ret moves whole and ends the window", {0x68, 0x78, 0x56, 0x34, 0x12, 0xC3, 0x55}, 6,
         Bytes{0x68, 0x78, 0x56, 0x34, 0x12, 0xC3} + EndMark, {{0, 0}, {5, 5}}},
        {"mov eax, imm32; jmp eax moves whole and ends the window", {0xB8, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xE0}, 7,
         Bytes{0xB8, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xE0} + EndMark, {{0, 0}, {5, 5}}},
        {"push imm32 without its ret moves alone", {0x68, 0x78, 0x56, 0x34, 0x12, 0x55}, 5,
         Bytes{0x68, 0x78, 0x56, 0x34, 0x12} + JumpAt(0xE9, 5, w + 5) + EndMark, {{0, 0}, {5, 5}}},
        {"je to the window's end leaves the window", {0x55, 0x74, 0x02, 0x8B, 0xEC}, 5,
         Bytes{0x55} + ConditionalAt(0x75, 1, w + 5) + Bytes{0x8B, 0xEC} + JumpAt(0xE9, 10, w + 5) + EndMark,
         {{0, 0}, {1, 1}, {3, 8}, {5, 10}}},
        {"je back to the window's start goes to the trampoline's", {0x55, 0x8B, 0xEC, 0x74, 0xFB}, 5,
         Bytes{0x55, 0x8B, 0xEC} + ConditionalAt(0x75, 3, TrampolineAt) + JumpAt(0xE9, 10, w + 5) + EndMark,
         {{0, 0}, {1, 1}, {3, 3}, {5, 10}}},
        {"call rel32 to the window's end", {0x55, 0xE8, 0x00, 0x00, 0x00, 0x00}, 6,
         Bytes{0x55} + JumpAt(0xE8, 1, w + 6) + JumpAt(0xE9, 6, w + 6) + EndMark, {{0, 0}, {1, 1}, {6, 6}}},
    };
}

TEST(PlanWindow, MovesEveryFormToTheSameTarget) {
    for (const MoveCase& c : MoveCases()) {
        Bytes code = c.code;
        code.resize(32, 0xCC);
        WindowPlan plan;
        ASSERT_EQ(PlanWindow(code.data(), WindowAt, 5, 0, &plan), PlanRefusal::None) << c.name;
        EXPECT_EQ(plan.windowSize, c.windowSize) << c.name;
        EXPECT_FALSE(plan.copiedAsGiven) << c.name;
        EXPECT_EQ(std::vector<InstructionPlace>(plan.places, plan.places + plan.placeCount).size(), c.places.size())
            << c.name;
        for (uint32_t i = 0; i < plan.placeCount && i < c.places.size(); ++i) {
            EXPECT_EQ(plan.places[i].windowOffset, c.places[i].windowOffset) << c.name << " place " << i;
            EXPECT_EQ(plan.places[i].trampolineOffset, c.places[i].trampolineOffset) << c.name << " place " << i;
        }
        Bytes out(TrampolineSlotSize, 0xAA);
        const uint32_t written = ComposeMovedWindow(code.data(), WindowAt, plan, TrampolineAt, out.data());
        EXPECT_EQ(Bytes(out.begin(), out.begin() + written), c.trampoline) << c.name;
        EXPECT_EQ(out[written], 0xAA) << c.name << ": nothing written behind the end mark";
    }
}

TEST(PlanWindow, RefusesWhatCannotBeMovedOrDoesNotFit) {
    struct Case {
        const char* name;
        Bytes code;
        uint32_t needed;
        PlanRefusal why;
    };
    Bytes manyBranches;
    for (int i = 0; i < 20; ++i) manyBranches = manyBranches + Bytes{0x74, 0x00};
    const Case cases[] = {
        {"jmp rel8 ends the window too soon", {0xEB, 0x10, 0x90, 0x90, 0x90}, 5, PlanRefusal::Unmovable},
        {"jmp rel32 ends before seven bytes", {0xE9, 0x10, 0x00, 0x00, 0x00, 0x90, 0x90}, 7, PlanRefusal::Unmovable},
        {"ret", {0xC3, 0x90, 0x90, 0x90, 0x90}, 5, PlanRefusal::Unmovable},
        {"loopne", {0x55, 0xE0, 0x02, 0x90, 0x90}, 5, PlanRefusal::Unmovable},
        {"prefixed jcc", {0x3E, 0x74, 0x02, 0x90, 0x90}, 5, PlanRefusal::Unmovable},
        {"je into the middle of the window's push", {0x68, 1, 2, 3, 4, 0x74, 0xFB}, 7, PlanRefusal::BranchInside},
        {"twenty grown jcc do not fit a slot", manyBranches, 40, PlanRefusal::TooWide},
    };
    for (const Case& c : cases) {
        Bytes code = c.code;
        code.resize(96, 0x90);
        WindowPlan plan;
        EXPECT_EQ(PlanWindow(code.data(), WindowAt, c.needed, 0, &plan), c.why) << c.name;
    }
}

TEST(PlanWindow, AGivenSizeIsCopiedAsItStands) {
    // A relative jump inside a window the caller measured stays as it is.
    Bytes code = {0x55, 0xEB, 0x00, 0x8B, 0xEC, 0x90, 0x90};
    code.resize(32, 0xCC);
    WindowPlan plan;
    ASSERT_EQ(PlanWindow(code.data(), WindowAt, 5, 7, &plan), PlanRefusal::None);
    EXPECT_TRUE(plan.copiedAsGiven);
    Bytes out(TrampolineSlotSize);
    const uint32_t written = ComposeMovedWindow(code.data(), WindowAt, plan, TrampolineAt, out.data());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + written),
              Bytes(code.begin(), code.begin() + 7) + JumpAt(0xE9, 7, WindowAt + 7) + EndMark);
    EXPECT_EQ(PlanWindow(code.data(), WindowAt, 5, TrampolineSlotSize - 7, &plan), PlanRefusal::TooWide);
}

TEST(OffsetMaps, PairEachInstructionWithItsMovedCode) {
    // push ebp; je rel8 (grown to seven bytes); mov ebp, esp; then the jump back.
    Bytes code = {0x55, 0x74, 0x10, 0x8B, 0xEC};
    code.resize(32, 0xCC);
    WindowPlan plan;
    ASSERT_EQ(PlanWindow(code.data(), WindowAt, 5, 0, &plan), PlanRefusal::None);
    TrampolineRecord record = {};
    uint8_t block[16] = {};
    uint8_t* window = block + 4;
    record.window = window;
    record.savedLength = plan.windowSize;
    record.placeCount = plan.placeCount;
    std::memcpy(record.places, plan.places, sizeof plan.places);

    const uint32_t none = NoMatchingOffset;
    const uint32_t forward[][2] = {{0, 0}, {1, 1}, {2, none}, {3, 8}, {4, none}, {5, 10}, {6, none}};
    for (const auto& pair : forward) EXPECT_EQ(TrampolineOffsetOf(record, pair[0]), pair[1]) << pair[0];
    // The jump half of the grown je, and the end mark, match no instruction.
    const uint32_t backward[][2] = {{0, 0}, {1, 1}, {3, none}, {8, 3}, {10, 5}, {15, none}};
    for (const auto& pair : backward) EXPECT_EQ(WindowOffsetOf(record, pair[0]), pair[1]) << pair[0];

    uint8_t trampoline[TrampolineSlotSize];
    EXPECT_EQ(TrampolineAddressOf(record, trampoline, window + 3), trampoline + 8);
    EXPECT_EQ(TrampolineAddressOf(record, trampoline, window + 5), trampoline + 10);
    EXPECT_EQ(TrampolineAddressOf(record, trampoline, window + 2), nullptr);
    EXPECT_EQ(TrampolineAddressOf(record, trampoline, window + 6), nullptr);
    EXPECT_EQ(TrampolineAddressOf(record, trampoline, window - 1), nullptr);
    EXPECT_EQ(WindowAddressOf(record, trampoline, trampoline + 8), window + 3);
    EXPECT_EQ(WindowAddressOf(record, trampoline, trampoline + 10), window + 5);
    EXPECT_EQ(WindowAddressOf(record, trampoline, trampoline + 3), nullptr);
    EXPECT_EQ(WindowAddressOf(record, trampoline, trampoline + TrampolineSlotSize), nullptr);
}

TEST(HookForms, EntriesThatBeginWithAnotherHooksJump) {
    struct Case {
        Bytes entry;
        bool hooked;
    };
    const Case cases[] = {
        {{0xE9, 1, 2, 3, 4}, true},
        {{0xEB, 0xF9}, true},
        {{0x68, 1, 2, 3, 4, 0xC3}, true},
        {{0xFF, 0x25, 1, 2, 3, 4}, true},
        {{0xB8, 1, 2, 3, 4, 0xFF, 0xE0}, true},
        {{0x90, 0xE9, 1, 2, 3, 4}, true},
        {{0xF9, 0x0F, 0x82, 1, 2, 3, 4}, true},
        {{0xF8, 0x0F, 0x83, 1, 2, 3, 4}, true},
        {{0x8B, 0xFF, 0x55, 0x8B, 0xEC}, false},
        {{0x55, 0x8B, 0xEC, 0x83, 0xEC}, false},
        {{0x68, 1, 2, 3, 4, 0x90}, false},  // a push of a constant
        {{0xB8, 1, 2, 3, 4, 0xC3}, false},  // return a constant
        {{0x90, 0x90, 0x55}, false},
    };
    for (const Case& c : cases) {
        Bytes entry = c.entry;
        entry.resize(16, 0xCC);
        EXPECT_EQ(BeginsWithHookJump(entry.data()), c.hooked) << int(c.entry[0]);
    }
}

TEST(HookForms, AHotPatchShortJumpLeadsToTheJumpInThePadding) {
    uint8_t hotPatched[] = {0xE9, 1, 2, 3, 4, 0xEB, 0xF9, 0x55, 0x8B, 0xEC};
    EXPECT_EQ(WindowOfEntry(hotPatched + 5), hotPatched);
    // Padding without a jump, or an entry without the short jump, is the entry.
    uint8_t padding[] = {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xEB, 0xF9, 0x55};
    EXPECT_EQ(WindowOfEntry(padding + 5), padding + 5);
    uint8_t plain[] = {0xE9, 1, 2, 3, 4, 0x8B, 0xFF, 0x55};
    EXPECT_EQ(WindowOfEntry(plain + 5), plain + 5);
}

}  // namespace
