// Writing and removing inline detours. The byte layout is composed from 32-bit
// addresses by pure functions; PlaceDetour and RestoreEntry only add the
// memory protection and the trampoline's memory around them.
#include "hook/detour.h"

#include <cstddef>
#include <cstring>

#include "hook/held_threads.h"
#include "hook/relocation.h"
#include "hook/trampoline_pool.h"
#include "platform/memory.h"
#include "platform/threads.h"

static_assert(WidestWindow + TrampolineOverhead == TrampolineSlotSize, "the widest trampoline fills a slot");

namespace {

constexpr uint8_t Nop = 0x90;
constexpr uint8_t NearJump = 0xE9;
constexpr uint8_t EndMark[3] = {0xCC, 0x90, 0xC3};

uint32_t Address32(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

void PutWord(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

// Windows are rewritten while other threads may run them. A window of up to
// eight bytes within one cache line changes in one locked eight-byte write
// (the bytes behind it written back as they are), so that a processor that
// fetches it sees either the old or the new instructions, never a mix. Wider
// windows, rare at the entries the plugin patches, are copied.
constexpr uintptr_t CacheLine = 64;
constexpr uint32_t AtomicWindow = 8;

// Writes bytes over the window; with expected, only while the window holds
// exactly those bytes: compared and written in the one locked write where
// the window allows it, so that a hook placed over ours in between is never
// undone. False when the window held something else.
bool ReplaceWindow(uint8_t* window, const uint8_t* expected, const uint8_t* bytes, uint32_t size) {
    const uintptr_t offset = reinterpret_cast<uintptr_t>(window) % CacheLine;
    if (size > AtomicWindow || offset + AtomicWindow > CacheLine) {
        if (expected && std::memcmp(window, expected, size) != 0) return false;
        std::memcpy(window, bytes, size);
        return true;
    }
    uint64_t* word = reinterpret_cast<uint64_t*>(window);
    uint64_t current = __atomic_load_n(word, __ATOMIC_RELAXED);
    uint64_t wanted;
    do {
        uint8_t merged[AtomicWindow];
        std::memcpy(merged, &current, AtomicWindow);
        if (expected && std::memcmp(merged, expected, size) != 0) return false;
        std::memcpy(merged, bytes, size);
        std::memcpy(&wanted, merged, AtomicWindow);
    } while (!__atomic_compare_exchange_n(word, &current, wanted, false, __ATOMIC_SEQ_CST, __ATOMIC_RELAXED));
    return true;
}

// The longest x86 instruction: the decoder reads at most this far past the
// start of the window's last instruction.
constexpr uint32_t LongestInstruction = 15;
constexpr uint8_t ShortJump = 0xEB;
constexpr uint32_t HotPatchPadding = 5;

DetourRefusal RefusalOf(PlanRefusal refusal) {
    switch (refusal) {
    case PlanRefusal::None:
        return DetourRefusal::None;
    case PlanRefusal::TooWide:
        return DetourRefusal::WindowTooWide;
    case PlanRefusal::Unmovable:
    case PlanRefusal::BranchInside:
        return DetourRefusal::UnmovableCode;
    }
    return DetourRefusal::UnmovableCode;
}

// The bytes each patch kind writes: its opcodes, a 32-bit word (the hook's
// address, or the jump's offset counted from the end of the patch), and what
// follows the word.
struct PatchShape {
    uint8_t lead[3];
    uint8_t leadLength;
    bool absolute;
    uint8_t tail;
    uint8_t tailLength;
};

constexpr PatchShape PatchShapes[] = {
    /* 0 */ {{NearJump}, 1, false, 0, 0},           // jmp rel32
    /* 1 */ {{0x68}, 1, true, 0xC3, 1},             // push imm32; ret
    /* 2 */ {{Nop, NearJump}, 2, false, 0, 0},      // nop; jmp rel32
    /* 3 */ {{Nop, Nop, NearJump}, 3, false, 0, 0}, // nop; nop; jmp rel32
    /* 4 */ {{0xF9, 0x0F, 0x82}, 3, false, 0, 0},   // stc; jc rel32
    /* 5 */ {{0xF8, 0x0F, 0x83}, 3, false, 0, 0},   // clc; jnc rel32
};

const PatchShape* ShapeOf(PatchKind kind) {
    const int32_t index = static_cast<int32_t>(kind);
    if (index < 0 || static_cast<size_t>(index) >= sizeof PatchShapes / sizeof PatchShapes[0]) return nullptr;
    return &PatchShapes[index];
}

}  // namespace

uint32_t PatchLength(PatchKind kind) {
    const PatchShape* shape = ShapeOf(kind);
    return shape ? shape->leadLength + 4u + shape->tailLength : 0;
}

bool ComposePatch(PatchKind kind, uint32_t entry, uint32_t hook, uint32_t windowSize, uint8_t* window) {
    const PatchShape* shape = ShapeOf(kind);
    uint32_t length = PatchLength(kind);
    if (shape == nullptr || windowSize < length) return false;
    std::memcpy(window, shape->lead, shape->leadLength);
    // Every relative jump ends at entry + length, the offset counts from there.
    PutWord(window + shape->leadLength, shape->absolute ? hook : hook - entry - length);
    if (shape->tailLength) window[shape->leadLength + 4] = shape->tail;
    std::memset(window + length, Nop, windowSize - length);
    return true;
}

void ComposeTrampoline(const uint8_t* saved, uint32_t windowSize, uint32_t entry, uint32_t trampoline,
                       uint8_t* out) {
    std::memcpy(out, saved, windowSize);
    out[windowSize] = NearJump;
    // The jump stands windowSize bytes into the trampoline and lands as far
    // into the entry, so the offset is the same for every window size.
    PutWord(out + windowSize + 1, entry - trampoline - 5);
    std::memcpy(out + windowSize + 5, EndMark, sizeof EndMark);
}

DetourRefusal PlaceDetour(void* entry, const void* hook, PatchKind kind, uint32_t size,
                          std::atomic<void*>* published) {
    // The kind's patch; no code is read at a null entry.
    const uint32_t needed = PatchLength(kind);
    if (needed == 0) return DetourRefusal::UnknownKind;
    if (!entry || !hook) return DetourRefusal::NoAddress;
    if (size != 0 && size < needed) return DetourRefusal::WindowTooSmall;
    if (size > WidestWindow) return DetourRefusal::WindowTooWide;
    // Nothing is read at an entry whose code has gone with its module.
    const uint32_t read = size != 0 ? size : needed + LongestInstruction - 1;
    if (!EntryIsMapped(entry, read)) return DetourRefusal::EntryNotMapped;

    // The window, over whole instructions that can be made to run elsewhere;
    // a hot-patch hook's jump in the padding is taken in place of the entry.
    uint8_t* window = static_cast<uint8_t*>(entry);
    if (size == 0) window = const_cast<uint8_t*>(WindowOfEntry(window));
    WindowPlan plan;
    const DetourRefusal planned = RefusalOf(PlanWindow(window, Address32(window), needed, size, &plan));
    if (planned != DetourRefusal::None) return planned;
    const uint32_t windowSize = plan.windowSize;

    // The record: the bytes restoring writes back, the patch it expects to
    // find, and where each instruction went.
    TrampolineRecord record = {};
    record.entry = entry;
    record.savedLength = windowSize;
    record.window = window;
    std::memcpy(record.original, window, windowSize);
    ComposePatch(kind, Address32(window), Address32(hook), windowSize, record.patch);
    record.placeCount = plan.placeCount;
    std::memcpy(record.places, plan.places, sizeof plan.places);

    uint8_t* trampoline = static_cast<uint8_t*>(TakeTrampolineSlot(record));
    if (!trampoline) return DetourRefusal::PoolFull;

    // A refused protection change leaves the target as it was.
    uint32_t previousProtection = 0;
    if (!MakeCodeWritable(window, windowSize, &previousProtection)) {
        GiveBackTrampolineSlot(trampoline);
        return DetourRefusal::ProtectionRefused;
    }

    // The moved window and the jump back, then the trampoline published:
    // all of it stands before the first call can take the jump below.
    ComposeMovedWindow(window, Address32(window), plan, Address32(trampoline), trampoline);
    published->store(trampoline, std::memory_order_release);

    // The patch changes the window in one write. With the other threads
    // held, one that stopped past the window's first instruction goes on at
    // the matching place in the trampoline.
    HoldOtherThreads();
    // With no bytes expected the write always goes in.
    ReplaceWindow(window, nullptr, record.patch, windowSize);
    MoveHeldThreadsIntoTrampoline(record, trampoline);
    ReleaseOtherThreads();

    // Should the old protection not come back, the window merely stays
    // writable; the detour stands either way.
    RestoreCodeProtection(window, windowSize, previousProtection);
    return DetourRefusal::None;
}

void* Detour(void* entry, const void* hook, PatchKind kind, uint32_t size) {
    std::atomic<void*> trampoline{nullptr};
    // A refusal leaves the trampoline null, which is what this caller is told;
    // PlaceDetour's callers that need the reason take it themselves.
    PlaceDetour(entry, hook, kind, size, &trampoline);
    return trampoline.load(std::memory_order_relaxed);
}

RestoreResult RestoreEntry(void* trampoline) {
    // Only a trampoline of the pool has a record to restore from.
    TrampolineRecord record = {};
    if (!FindTrampolineSlot(trampoline, &record)) return RestoreResult::NotATrampoline;

    // A window that another hook has rewritten since is its now: writing our
    // saved bytes over it would cut that hook off, or give back bytes of a
    // hook that is gone.
    uint8_t* window = record.window;
    const uint32_t size = record.savedLength;
    // Code that went with its module has nothing to give back, and reading
    // it would fault.
    if (!CodeIsMapped(window, size)) return RestoreResult::EntryGone;
    if (std::memcmp(window, record.patch, size) != 0) return RestoreResult::EntryChanged;

    // The original bytes back into the window, if it still holds our patch.
    uint32_t previousProtection = 0;
    if (!MakeCodeWritable(window, size, &previousProtection)) return RestoreResult::ProtectionRefused;
    // With the other threads held, one that stopped in the trampoline's code
    // goes on at the matching place in the window, so that the trampoline
    // may go.
    HoldOtherThreads();
    const bool replaced = ReplaceWindow(window, record.patch, record.original, size);
    if (replaced) MoveHeldThreadsBackToWindow(record, trampoline);
    ReleaseOtherThreads();
    RestoreCodeProtection(window, size, previousProtection);
    return replaced ? RestoreResult::Restored : RestoreResult::EntryChanged;
}

bool EntryIsMapped(const void* entry, uint32_t size) {
    const uint8_t* code = static_cast<const uint8_t*>(entry);
    if (!CodeIsMapped(code, 2)) return false;
    // WindowOfEntry looks into the padding only behind a hot-patch short jump.
    if (code[0] == ShortJump && code[1] == 0xF9 && !CodeIsMapped(code - HotPatchPadding, HotPatchPadding)) return false;
    return CodeIsMapped(WindowOfEntry(code), size);
}

void FreeTrampoline(void* trampoline) { GiveBackTrampolineSlot(trampoline); }

int32_t RemoveDetour(void* trampoline) {
    if (RestoreEntry(trampoline) != RestoreResult::Restored) return 0;
    FreeTrampoline(trampoline);
    return 1;
}
