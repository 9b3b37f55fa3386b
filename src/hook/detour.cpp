// Writing and removing inline detours. The byte layout is composed from 32-bit
// addresses by pure functions; Detour and RemoveDetour only add the memory
// protection and the trampoline's memory around them.
#include "hook/detour.h"

#include <cstddef>
#include <cstring>

#include "hook/decoder.h"
#include "platform/memory.h"

namespace {

constexpr uint8_t Nop = 0x90;
constexpr uint8_t NearJump = 0xE9;
constexpr uint8_t EndMark[3] = {0xCC, 0x90, 0xC3};
// The narrowest window is one near jump, so no end mark stands before this.
constexpr uint32_t EndMarkFirstOffset = 5 + 5;

uint32_t Address32(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

void PutWord(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetWord(const uint8_t* in) {
    return in[0] | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
}

// The offset of the end mark behind the back jump, or -1. The saved bytes may
// hold CC 90 C3 inside an operand, so the mark only counts where the back
// jump's opcode stands five bytes before it.
int32_t FindEndMark(const uint8_t* trampoline) {
    for (uint32_t i = EndMarkFirstOffset; i <= EndMarkLastOffset; ++i) {
        if (std::memcmp(trampoline + i, EndMark, sizeof EndMark) == 0 && trampoline[i - 5] == NearJump)
            return static_cast<int32_t>(i);
    }
    return -1;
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
    if (kind < 0 || static_cast<size_t>(kind) >= sizeof PatchShapes / sizeof PatchShapes[0]) return nullptr;
    return &PatchShapes[kind];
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

void* Detour(void* entry, const void* hook, PatchKind kind, uint32_t size) {
    // 1. The kind's patch; no code is read at a null entry.
    uint32_t needed = PatchLength(kind);
    if (needed == 0 || !entry || !hook) return nullptr;

    // 2. The window, over whole instructions that still work elsewhere.
    uint32_t windowSize = size;
    if (windowSize == 0) {
        int32_t covered = CoveredLength(entry, static_cast<int32_t>(needed));
        windowSize = covered > 0 ? static_cast<uint32_t>(covered) : 0;
    }
    // A wider window could never be found again by RemoveDetour.
    if (windowSize < needed || windowSize > WidestWindow) return nullptr;

    // 3. The trampoline.
    uint8_t* trampoline = static_cast<uint8_t*>(AllocateExecutable(windowSize + TrampolineOverhead));
    if (!trampoline) return nullptr;

    // 4. A refused protection change leaves the target as it was.
    uint32_t previousProtection = 0;
    if (!MakeCodeWritable(entry, windowSize, &previousProtection)) {
        FreeExecutable(trampoline);
        return nullptr;
    }

    // 5. Save the window into the trampoline, behind it the jump back.
    uint8_t* window = static_cast<uint8_t*>(entry);
    ComposeTrampoline(window, windowSize, Address32(entry), Address32(trampoline), trampoline);

    // 6. The patch, composed first so that the window changes in one copy.
    uint8_t patch[WidestWindow];
    ComposePatch(kind, Address32(entry), Address32(hook), windowSize, patch);
    std::memcpy(window, patch, windowSize);

    // 7. Should the old protection not come back, the window merely stays
    // writable; the detour stands either way.
    RestoreCodeProtection(entry, windowSize, previousProtection);
    return trampoline;
}

int32_t RemoveDetour(void* trampoline) {
    // 1.
    if (!trampoline) return 0;
    const uint8_t* block = static_cast<const uint8_t*>(trampoline);

    // 2. The end mark.
    int32_t mark = FindEndMark(block);
    if (mark < 0) return 0;

    // 3. The window size and, from the back jump, the entry.
    uint32_t windowSize = static_cast<uint32_t>(mark) - 5;
    int32_t backOffset = static_cast<int32_t>(GetWord(block + mark - 4));
    uintptr_t entryAddress = reinterpret_cast<uintptr_t>(block) + 5 + static_cast<intptr_t>(backOffset);
    uint8_t* entry = reinterpret_cast<uint8_t*>(entryAddress);

    // 4. The saved bytes back into the window.
    uint32_t previousProtection = 0;
    if (!MakeCodeWritable(entry, windowSize, &previousProtection)) return 0;
    std::memcpy(entry, block, windowSize);
    RestoreCodeProtection(entry, windowSize, previousProtection);

    // 5.
    FreeExecutable(trampoline);
    return 1;
}
