// Patch and trampoline bytes from chosen addresses, and detours of code
// buffers through the code-memory double.
#include <gtest/gtest.h>

#include <cstdint>
#include <atomic>
#include <cstring>
#include <vector>

#include <sys/mman.h>

#include "hook/detour.h"
#include "hook/trampoline_pool.h"
#include "support/memory_double.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the bytes a detour writes, in two steps. The first tests call ComposePatch and
// ComposeTrampoline with small chosen addresses, so that the expected offsets can be worked out by
// hand. The DetourTest cases then place detours on codeBuffer, use those two functions as the
// reference for the real addresses, and compare the whole buffer before and after. The memory
// double keeps its switches and its list of protection changes in shared state, so the fixture
// resets it first, and a detour that a test places has to be removed before TearDown counts slots
// and pages.
uint32_t Address32(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

Bytes Joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The window starts as 0xAA, so a byte that ComposePatch leaves unwritten differs from both the
// patch and the 0x90 filling.
Bytes Window(PatchKind kind, uint32_t entry, uint32_t hook, uint32_t size) {
    Bytes window(size, 0xAA);
    EXPECT_TRUE(ComposePatch(kind, entry, hook, size, window.data()));
    return window;
}

TEST(PatchLength, GivesEachKindItsBytes) {
    const uint32_t expected[] = {5, 6, 6, 7, 7, 7};
    for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(PatchLength(static_cast<PatchKind>(kind)), expected[kind]) << kind;
    EXPECT_EQ(PatchLength(static_cast<PatchKind>(6)), 0u);
    EXPECT_EQ(PatchLength(static_cast<PatchKind>(-1)), 0u);
}

TEST(ComposePatch, WritesEveryKindAndFillsTheWindowWithNops) {
    struct Case {
        PatchKind kind;
        Bytes bytes;
    };
    const Case cases[] = {
        {PatchKind::NearJump, {0xE9, 0xFB, 0x3F, 0x00, 0x00, 0x90}},
        {PatchKind::PushReturn, {0x68, 0x00, 0x50, 0x00, 0x00, 0xC3, 0x90}},
        {PatchKind::NopNearJump, {0x90, 0xE9, 0xFA, 0x3F, 0x00, 0x00, 0x90}},
        {PatchKind::TwoNopsNearJump, {0x90, 0x90, 0xE9, 0xF9, 0x3F, 0x00, 0x00, 0x90}},
        {PatchKind::CarrySetJump, {0xF9, 0x0F, 0x82, 0xF9, 0x3F, 0x00, 0x00, 0x90}},
        {PatchKind::CarryClearJump, {0xF8, 0x0F, 0x83, 0xF9, 0x3F, 0x00, 0x00, 0x90}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Window(c.kind, 0x1000, 0x5000, static_cast<uint32_t>(c.bytes.size())), c.bytes) << static_cast<int>(c.kind);
    }
    // A hook below the entry gives a negative offset.
    EXPECT_EQ(Window(PatchKind::NearJump, 0x5000, 0x1000, 5), (Bytes{0xE9, 0xFB, 0xBF, 0xFF, 0xFF}));
}

TEST(ComposePatch, RefusesAKindWithoutPatchOrATooSmallWindow) {
    Bytes window(8, 0xAA);
    EXPECT_FALSE(ComposePatch(static_cast<PatchKind>(6), 0x1000, 0x5000, 8, window.data()));
    EXPECT_FALSE(ComposePatch(PatchKind::CarrySetJump, 0x1000, 0x5000, 6, window.data()));
    EXPECT_EQ(window, Bytes(8, 0xAA));
}

TEST(ComposeTrampoline, HotPatchEntryAtChosenAddresses) {
    const uint8_t entry[] = {0x8B, 0xFF, 0x55, 0x8B, 0xEC};
    Bytes trampoline(13);
    ComposeTrampoline(entry, 5, 0x1000, 0x9000, trampoline.data());
    EXPECT_EQ(trampoline, (Bytes{0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0xE9, 0xFB, 0x7F, 0xFF, 0xFF, 0xCC, 0x90, 0xC3}));
    EXPECT_EQ(Window(PatchKind::NearJump, 0x1000, 0x5000, 5), (Bytes{0xE9, 0xFB, 0x3F, 0x00, 0x00}));
    EXPECT_EQ(Window(PatchKind::PushReturn, 0x1000, 0x5000, 6), (Bytes{0x68, 0x00, 0x50, 0x00, 0x00, 0xC3}));
}

// Code buffers and the double's trampolines both lie in the test program's
// own data, so the 32-bit offsets between them are exact.
alignas(16) uint8_t codeBuffer[96];
alignas(16) uint8_t hookBuffer[16];
// Memory that did not come from the trampoline pool, for the case where RemoveDetour is given an
// address it does not know.
alignas(16) uint8_t strangerBlock[96];

class DetourTest : public testing::Test {
protected:
    void SetUp() override { memory_double::Reset(); }
    // Runs after a failed test too, so a slot or page that a refusal path keeps shows here even
    // when the test does not look for it.
    void TearDown() override {
        EXPECT_EQ(TrampolineSlotsInUse(), 0u);
        EXPECT_EQ(memory_double::livePages, 0);
    }

    // Puts code at the start of the buffer and 0x5A behind it.
    Bytes Load(const Bytes& code) {
        // The filling makes a write behind the code visible, because the tests compare all 96
        // bytes and not just the window. The copy returned is the state before any patch, which
        // removal has to bring back.
        std::memset(codeBuffer, 0x5A, sizeof codeBuffer);
        std::memcpy(codeBuffer, code.data(), code.size());
        return Bytes(codeBuffer, codeBuffer + sizeof codeBuffer);
    }
    Bytes Current() const { return Bytes(codeBuffer, codeBuffer + sizeof codeBuffer); }
};

TEST_F(DetourTest, PatchesTheWindowAndBuildsTheTrampoline) {
    struct Case {
        Bytes code;
        PatchKind kind;
        uint32_t size;
        uint32_t window;
    };
    const Case cases[] = {
        {{0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08}, PatchKind::NearJump, 0, 5},
        {{0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10, 0x8B, 0x45, 0x08}, PatchKind::NearJump, 0, 6},
        {{0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08}, PatchKind::PushReturn, 0, 8},
        {{0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10, 0x8B, 0x45, 0x08}, PatchKind::CarryClearJump, 0, 9},
        {{0x64, 0xA1, 0x18, 0x00, 0x00, 0x00, 0xC3}, PatchKind::NearJump, 0, 6},
        {{0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10, 0x8B, 0x45, 0x08}, PatchKind::NearJump, 9, 9},  // size given
    };
    for (const Case& c : cases) {
        memory_double::Reset();
        Bytes original = Load(c.code);
        uint8_t* trampoline = static_cast<uint8_t*>(Detour(codeBuffer, hookBuffer, c.kind, c.size));
        ASSERT_NE(trampoline, nullptr) << static_cast<int>(c.kind);
        uint32_t n = c.window;

        Bytes expectedWindow = Window(c.kind, Address32(codeBuffer), Address32(hookBuffer), n);
        EXPECT_EQ(Bytes(codeBuffer, codeBuffer + n), expectedWindow);
        EXPECT_EQ(Bytes(codeBuffer + n, codeBuffer + sizeof codeBuffer), Bytes(original.begin() + n, original.end()));

        Bytes expectedTrampoline(n + TrampolineOverhead);
        ComposeTrampoline(original.data(), n, Address32(codeBuffer), Address32(trampoline), expectedTrampoline.data());
        EXPECT_EQ(Bytes(trampoline, trampoline + n + TrampolineOverhead), expectedTrampoline);

        // Exactly the window was made writable and given its protection back.
        ASSERT_EQ(memory_double::protectionChanges.size(), 2u);
        EXPECT_EQ(memory_double::protectionChanges[0].address, codeBuffer);
        EXPECT_EQ(memory_double::protectionChanges[0].size, n);
        EXPECT_TRUE(memory_double::protectionChanges[1].restore);
        EXPECT_EQ(memory_double::protectionChanges[1].size, n);
        EXPECT_EQ(memory_double::protectionChanges[1].previousProtection, memory_double::PreviousProtection);

        EXPECT_EQ(RemoveDetour(trampoline), 1);
        EXPECT_EQ(Current(), original);
    }
}

TEST_F(DetourTest, RefusesEntriesThatCannotBeMovedAndLeavesThemAlone) {
    struct Case {
        Bytes code;
        PatchKind kind;
        uint32_t size;
        DetourRefusal why;
    };
    const DetourRefusal unmovable = DetourRefusal::UnmovableCode;
    const Case cases[] = {
        {{0xEB, 0x10, 0x90, 0x90, 0x90, 0x90}, PatchKind::NearJump, 0, unmovable},        // jmp short ends too soon
        {{0xE9, 0x10, 0x00, 0x00, 0x00, 0x90, 0x90}, PatchKind::CarrySetJump, 0, unmovable}, // jmp ends before 7 bytes
        {{0xFF, 0xE0, 0x90, 0x90, 0x90, 0x90}, PatchKind::NearJump, 0, unmovable},        // jmp eax ends too soon
        {{0xC3, 0x90, 0x90, 0x90, 0x90, 0x90}, PatchKind::NearJump, 0, unmovable},        // ret
        {{0xC2, 0x08, 0x00, 0x90, 0x90, 0x90}, PatchKind::NearJump, 0, unmovable},        // ret 8
        {{0x55, 0xE2, 0x03, 0x90, 0x90, 0x90}, PatchKind::NearJump, 0, unmovable},        // loop: no inverse
        {{0x55, 0xE3, 0x03, 0x90, 0x90, 0x90}, PatchKind::NearJump, 0, unmovable},        // jecxz: no inverse
        {{0x66, 0xE9, 0x10, 0x00, 0x90, 0x90}, PatchKind::NearJump, 0, unmovable},        // 16-bit jmp
        {{0x55, 0x74, 0xFF, 0x90, 0x90, 0x90}, PatchKind::NearJump, 0, unmovable},        // je into its own middle
        {{0x55, 0x0F, 0x40, 0xC1, 0x90, 0x90}, PatchKind::NearJump, 0, unmovable},        // cmovo: not decoded
        {{0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10}, static_cast<PatchKind>(6), 0, DetourRefusal::UnknownKind},
        {{0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10}, PatchKind::NearJump, 3, DetourRefusal::WindowTooSmall},
        {{0x90}, PatchKind::NearJump, WidestWindow + 1, DetourRefusal::WindowTooWide},  // beyond a trampoline slot
    };
    for (const Case& c : cases) {
        Bytes original = Load(c.code);
        std::atomic<void*> trampoline{hookBuffer};
        EXPECT_EQ(PlaceDetour(codeBuffer, hookBuffer, c.kind, c.size, &trampoline), c.why) << int(c.code[0]);
        EXPECT_EQ(trampoline.load(), static_cast<void*>(hookBuffer)) << "a refusal publishes nothing";
        EXPECT_EQ(Detour(codeBuffer, hookBuffer, c.kind, c.size), nullptr);
        EXPECT_EQ(Current(), original);
    }
    std::atomic<void*> trampoline{nullptr};
    EXPECT_EQ(PlaceDetour(nullptr, hookBuffer, PatchKind::NearJump, 0, &trampoline), DetourRefusal::NoAddress);
    EXPECT_EQ(PlaceDetour(codeBuffer, nullptr, PatchKind::NearJump, 0, &trampoline), DetourRefusal::NoAddress);
    EXPECT_TRUE(memory_double::protectionChanges.empty());
}

TEST_F(DetourTest, LeavesTheTargetAloneWhenMemoryIsRefused) {
    Bytes original = Load({0x8B, 0xFF, 0x55, 0x8B, 0xEC});
    std::atomic<void*> trampoline{nullptr};
    memory_double::allocationSucceeds = false;
    EXPECT_EQ(PlaceDetour(codeBuffer, hookBuffer, PatchKind::NearJump, 0, &trampoline), DetourRefusal::PoolFull);
    EXPECT_EQ(Current(), original);

    // A refused protection change gives the trampoline back.
    memory_double::allocationSucceeds = true;
    memory_double::protectionSucceeds = false;
    EXPECT_EQ(PlaceDetour(codeBuffer, hookBuffer, PatchKind::NearJump, 0, &trampoline), DetourRefusal::ProtectionRefused);
    EXPECT_EQ(Current(), original);
    EXPECT_EQ(trampoline.load(), nullptr);
}

TEST_F(DetourTest, RemoveWritesBackOnlyTheWindow) {
    Bytes original = Load({0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10, 0x8B, 0x45, 0x08});
    uint8_t* trampoline = static_cast<uint8_t*>(Detour(codeBuffer, hookBuffer, PatchKind::NearJump, 0));
    ASSERT_NE(trampoline, nullptr);
    EXPECT_EQ(Bytes(trampoline + 11, trampoline + 14), (Bytes{0xCC, 0x90, 0xC3}));

    // What stands behind the window is not the detour's to touch.
    codeBuffer[6] = 0x77;
    memory_double::protectionChanges.clear();
    EXPECT_EQ(RemoveDetour(trampoline), 1);
    original[6] = 0x77;
    EXPECT_EQ(Current(), original);
    ASSERT_FALSE(memory_double::protectionChanges.empty());
    EXPECT_EQ(memory_double::protectionChanges[0].size, 6u);
}

TEST_F(DetourTest, RemoveRestoresFromTheRecordWhateverTheSavedBytesHold) {
    struct Case {
        Bytes code;
        uint32_t size;
    };
    // The saved window itself holds CC 90 C3: inside a push at its start;
    // behind five mov edi, edi, where a real mark could stand; and in an
    // entry whose bytes E9 ... CC 90 C3 look exactly like a back jump and its
    // mark (sub esp, 16; mov dword [esp + 0xE9], 0; int3; nop; ret).
    const Case cases[] = {
        {{0x68, 0xCC, 0x90, 0xC3, 0x00, 0x8B, 0xEC}, 0},
        {{0x8B, 0xFF, 0x8B, 0xFF, 0x8B, 0xFF, 0x8B, 0xFF, 0x8B, 0xFF, 0x68, 0xCC, 0x90, 0xC3, 0x00}, 15},
        {{0x83, 0xEC, 0x10, 0xC7, 0x84, 0x24, 0xE9, 0x00, 0x00, 0x00, 0x00, 0xCC, 0x90, 0xC3}, 0},
    };
    for (const Case& c : cases) {
        Bytes original = Load(c.code);
        void* trampoline = Detour(codeBuffer, hookBuffer, PatchKind::NearJump, c.size);
        ASSERT_NE(trampoline, nullptr);
        EXPECT_EQ(RemoveDetour(trampoline), 1);
        EXPECT_EQ(Current(), original);
        EXPECT_EQ(TrampolineSlotsInUse(), 0u);
    }
}

TEST_F(DetourTest, RemoveRefusesWhatItCannotRestore) {
    EXPECT_EQ(RemoveDetour(nullptr), 0);

    std::memset(strangerBlock, 0x90, sizeof strangerBlock);
    EXPECT_EQ(RemoveDetour(strangerBlock), 0);
    EXPECT_TRUE(memory_double::protectionChanges.empty());

    // With the protection refused, the entry stays detoured and the
    // trampoline stays valid for a later attempt.
    Bytes original = Load({0x8B, 0xFF, 0x55, 0x8B, 0xEC});
    uint8_t* trampoline = static_cast<uint8_t*>(Detour(codeBuffer, hookBuffer, PatchKind::NearJump, 0));
    ASSERT_NE(trampoline, nullptr);
    Bytes patched = Current();
    Bytes saved(trampoline, trampoline + 13);
    memory_double::protectionSucceeds = false;
    EXPECT_EQ(RemoveDetour(trampoline), 0);
    EXPECT_EQ(Current(), patched);
    EXPECT_EQ(Bytes(trampoline, trampoline + 13), saved);
    EXPECT_EQ(TrampolineSlotsInUse(), 1u);

    memory_double::protectionSucceeds = true;
    EXPECT_EQ(RemoveDetour(trampoline), 1);
    EXPECT_EQ(Current(), original);
}

// Another hook's patch at the entry: the detour stands over it, and only
// its bytes are written over; the trampoline leads into the other hook.
TEST_F(DetourTest, StandsOverAnotherHooksJumpAndWritesOnlyItsBytes) {
    alignas(16) static uint8_t otherHook[16];
    struct Case {
        const char* name;
        uint32_t padding;  // bytes before the entry
        Bytes code;        // padding and entry
        uint32_t window;   // where the patch goes, from the buffer's start
        uint32_t windowSize;
    };
    const uint32_t other = Address32(otherHook);
    auto rel = [](uint32_t from, uint32_t to) {
        const uint32_t r = to - from;
        return Bytes{uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24)};
    };
    const uint32_t buffer = Address32(codeBuffer);
    Bytes entryJump = Joined({0xE9}, rel(buffer + 5, other));
    entryJump.insert(entryJump.end(), {0x8B, 0xEC, 0x83, 0xEC});  // what the other's trampoline resumes at
    Bytes hotPatch = Joined({0xE9}, rel(buffer + 5, other));
    hotPatch.insert(hotPatch.end(), {0xEB, 0xF9, 0x55, 0x8B, 0xEC});
    const Case cases[] = {
        {"E9 at the entry", 0, entryJump, 0, 5},
        {"hot-patch short jump to the padding's E9", 5, hotPatch, 0, 5},
    };
    for (const Case& c : cases) {
        memory_double::Reset();
        Bytes original = Load(c.code);
        uint8_t* entry = codeBuffer + c.padding;
        uint8_t* trampoline = static_cast<uint8_t*>(Detour(entry, hookBuffer, PatchKind::NearJump, 0));
        ASSERT_NE(trampoline, nullptr) << c.name;

        // The patch replaces the other's jump, and nothing else.
        Bytes expected = original;
        Bytes patch = Window(PatchKind::NearJump, buffer + c.window, Address32(hookBuffer), c.windowSize);
        std::copy(patch.begin(), patch.end(), expected.begin() + c.window);
        EXPECT_EQ(Current(), expected) << c.name;
        ASSERT_EQ(memory_double::protectionChanges.size(), 2u) << c.name;
        EXPECT_EQ(memory_double::protectionChanges[0].address, codeBuffer + c.window) << c.name;
        EXPECT_EQ(memory_double::protectionChanges[0].size, c.windowSize) << c.name;

        // The trampoline jumps where the other's jump went; no jump back.
        Bytes jump = Joined({0xE9}, rel(Address32(trampoline) + 5, other));
        EXPECT_EQ(Bytes(trampoline, trampoline + 8), Joined(jump, {0xCC, 0x90, 0xC3})) << c.name;

        // The record has the entry asked for, the window written and its bytes.
        TrampolineRecord record = {};
        ASSERT_TRUE(FindTrampolineSlot(trampoline, &record));
        EXPECT_EQ(record.entry, entry) << c.name;
        EXPECT_EQ(record.window, codeBuffer + c.window) << c.name;
        EXPECT_EQ(Bytes(record.original, record.original + c.windowSize),
                  Bytes(original.begin() + c.window, original.begin() + c.window + c.windowSize))
            << c.name;
        EXPECT_EQ(Bytes(record.patch, record.patch + c.windowSize), patch) << c.name;

        EXPECT_EQ(RemoveDetour(trampoline), 1) << c.name;
        EXPECT_EQ(Current(), original) << c.name;
    }
}

// An entry is given back only while it holds the plugin's own patch.
TEST_F(DetourTest, RestoresOnlyThePatchItWrote) {
    const Bytes prologue = {0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10, 0x8B, 0x45, 0x08};
    struct Case {
        const char* name;
        // What another hook does to the buffer after our detour; the
        // restore must leave whatever it left.
        void (*meddle)(const Bytes& prologue);
        bool otherFirst;  // the other's push/ret stood at the entry before ours
    };
    const Case cases[] = {
        {"another hook's jump over ours",
         [](const Bytes&) {
             const uint8_t jump[] = {0xE9, 0x11, 0x22, 0x33, 0x00};
             std::memcpy(codeBuffer, jump, sizeof jump);
         },
         false},
        {"the other, hooked first with push/ret, unhooked first",
         [](const Bytes& original) { std::memcpy(codeBuffer, original.data(), 6); }, true},
    };
    for (const Case& c : cases) {
        memory_double::Reset();
        Bytes original = Load(prologue);
        if (c.otherFirst) {
            const uint8_t pushReturn[] = {0x68, 0x00, 0x50, 0x00, 0x00, 0xC3};
            std::memcpy(codeBuffer, pushReturn, sizeof pushReturn);
        }
        uint8_t* trampoline = static_cast<uint8_t*>(Detour(codeBuffer, hookBuffer, PatchKind::NearJump, 0));
        ASSERT_NE(trampoline, nullptr) << c.name;
        c.meddle(prologue);
        const Bytes meddled = Current();
        memory_double::protectionChanges.clear();

        EXPECT_EQ(RestoreEntry(trampoline), RestoreResult::EntryChanged) << c.name;
        EXPECT_EQ(RemoveDetour(trampoline), 0) << c.name;
        EXPECT_EQ(Current(), meddled) << c.name;
        EXPECT_TRUE(memory_double::protectionChanges.empty()) << c.name;
        EXPECT_EQ(TrampolineSlotsInUse(), 1u) << c.name << ": the trampoline is kept";
        FreeTrampoline(trampoline);
    }
    EXPECT_EQ(RestoreEntry(strangerBlock), RestoreResult::NotATrampoline);
    Load(prologue);
    void* trampoline = Detour(codeBuffer, hookBuffer, PatchKind::NearJump, 0);
    memory_double::protectionSucceeds = false;
    EXPECT_EQ(RestoreEntry(trampoline), RestoreResult::ProtectionRefused);
    memory_double::protectionSucceeds = true;
    EXPECT_EQ(RestoreEntry(trampoline), RestoreResult::Restored);
    EXPECT_EQ(Current(), Load(prologue));
    FreeTrampoline(trampoline);
}

// Code that another program swapped into a table, detoured there, and gone
// with that program's module: a page that cannot be read stands in for it,
// so that any read of it ends the test.
alignas(4096) uint8_t departingModule[4096];

TEST_F(DetourTest, CodeThatWentWithItsModuleIsNeitherReadNorWritten) {
    const Bytes prologue = {0x55, 0x8B, 0xEC, 0x8B, 0xE5, 0x5D, 0xC3};
    std::memcpy(departingModule, prologue.data(), prologue.size());
    void* trampoline = Detour(departingModule, hookBuffer, PatchKind::NearJump, 0);
    ASSERT_NE(trampoline, nullptr);

    ASSERT_EQ(mprotect(departingModule, sizeof departingModule, PROT_NONE), 0);
    memory_double::unmapped.push_back({departingModule, sizeof departingModule});
    memory_double::protectionChanges.clear();
    EXPECT_EQ(RestoreEntry(trampoline), RestoreResult::EntryGone);
    EXPECT_EQ(RemoveDetour(trampoline), 0);
    std::atomic<void*> again{nullptr};
    EXPECT_EQ(PlaceDetour(departingModule, hookBuffer, PatchKind::NearJump, 0, &again), DetourRefusal::EntryNotMapped);
    EXPECT_EQ(again.load(), nullptr);
    EXPECT_TRUE(memory_double::protectionChanges.empty()) << "nothing is written where nothing is mapped";
    EXPECT_EQ(TrampolineSlotsInUse(), 1u);
    ASSERT_EQ(mprotect(departingModule, sizeof departingModule, PROT_READ | PROT_WRITE), 0);
    FreeTrampoline(trampoline);
}

}  // namespace
