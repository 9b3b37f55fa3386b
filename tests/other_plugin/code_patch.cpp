#include "other_plugin/code_patch.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr uint8_t NearJump = 0xE9;
constexpr uint8_t ShortJump = 0xEB;
constexpr uint8_t NearCall = 0xE8;
constexpr uint32_t JumpSize = 5;
constexpr uint32_t PushReturnSize = 6;
constexpr uint32_t HotPatchPadding = 5;

enum class Flow { Plain, Jump32, Jump8, Call32, Unknown };

struct Instruction {
    uint32_t length = 0;
    Flow flow = Flow::Unknown;
};

// The length of a ModRM operand from the ModRM byte on.
uint32_t OperandLength(const uint8_t* modrm) {
    const uint8_t mod = modrm[0] >> 6;
    const uint8_t rm = modrm[0] & 7;
    if (mod == 3) return 1;
    uint32_t length = 1;
    if (rm == 4) {
        ++length;
        if (mod == 0 && (modrm[1] & 7) == 5) length += 4;
    } else if (mod == 0 && rm == 5) {
        length += 4;
    }
    if (mod == 1) length += 1;
    if (mod == 2) length += 4;
    return length;
}

// The instructions that function prologues and other hooks' patches are made
// of; anything else ends the hook attempt.
Instruction Decode(const uint8_t* code) {
    const uint8_t op = code[0];
    Instruction in;
    in.flow = Flow::Plain;
    if ((op >= 0x50 && op <= 0x5F) || op == 0x90 || op == 0xC3) {
        in.length = 1;  // push/pop reg, nop, ret
    } else if (op == 0x6A || op == 0xA8) {
        in.length = 2;  // push imm8, test al, imm8
    } else if (op == 0x68 || (op >= 0xB8 && op <= 0xBF) || op == 0xA1 || op == 0xA3 || op == 0x05 ||
               op == 0x2D || op == 0x3D) {
        in.length = 5;  // push imm32, mov reg, imm32, moffs, eax with imm32
    } else if (op == NearJump || op == NearCall) {
        in.length = 5;
        in.flow = op == NearJump ? Flow::Jump32 : Flow::Call32;
    } else if (op == ShortJump) {
        in.length = 2;
        in.flow = Flow::Jump8;
    } else if (op == 0x01 || op == 0x03 || op == 0x09 || op == 0x0B || op == 0x21 || op == 0x23 || op == 0x29 ||
               op == 0x2B || op == 0x31 || op == 0x33 || op == 0x39 || op == 0x3B || op == 0x84 || op == 0x85 ||
               op == 0x88 || op == 0x89 || op == 0x8A || op == 0x8B || op == 0x8D || op == 0xFF) {
        in.length = 1 + OperandLength(code + 1);
    } else if (op == 0x80 || op == 0x83 || op == 0xC0 || op == 0xC1 || op == 0xC6 || op == 0x6B) {
        in.length = 1 + OperandLength(code + 1) + 1;
    } else if (op == 0x81 || op == 0xC7 || op == 0x69) {
        in.length = 1 + OperandLength(code + 1) + 4;
    } else if (op == 0xF6 || op == 0xF7) {
        const uint8_t reg = (code[1] >> 3) & 7;
        in.length = 1 + OperandLength(code + 1) + (reg < 2 ? (op == 0xF6 ? 1 : 4) : 0);
    } else {
        in.flow = Flow::Unknown;
    }
    return in;
}

int32_t Rel32(const uint8_t* at) {
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A jump or call into out, for the place `at` where it will run.
void PutJump(uint8_t* out, const uint8_t* at, uint8_t opcode, const void* target) {
    out[0] = opcode;
    const int32_t rel = static_cast<int32_t>(reinterpret_cast<uintptr_t>(target) - reinterpret_cast<uintptr_t>(at) - 5);
    std::memcpy(out + 1, &rel, sizeof rel);
}

void PutJump(uint8_t* at, uint8_t opcode, const void* target) { PutJump(at, at, opcode, target); }

// Writes bytes over code that may be running: made writable, written,
// protected again, the processor told.
void WriteCode(uint8_t* at, const uint8_t* bytes, uint32_t size) {
    DWORD previous = 0;
    VirtualProtect(at, size, PAGE_EXECUTE_READWRITE, &previous);
    std::memcpy(at, bytes, size);
    VirtualProtect(at, size, previous, &previous);
    FlushInstructionCache(GetCurrentProcess(), at, size);
}

// Copies whole instructions from entry into the trampoline until at least
// `needed` bytes are covered or an unconditional jump ends the code; returns
// the bytes covered, 0 when an instruction cannot be moved.
uint32_t BuildTrampoline(uint8_t* entry, uint32_t needed, uint8_t* trampoline) {
    uint32_t covered = 0;
    uint8_t* out = trampoline;
    while (covered < needed) {
        const Instruction in = Decode(entry + covered);
        const uint8_t* at = entry + covered;
        if (in.flow == Flow::Unknown) return 0;
        if (in.flow == Flow::Jump32 || in.flow == Flow::Jump8) {
            // The jump moves as a jump to the same place; nothing behind it runs.
            const int32_t rel = in.flow == Flow::Jump32 ? Rel32(at + 1) : static_cast<int8_t>(at[1]);
            PutJump(out, NearJump, at + in.length + rel);
            return covered + in.length;
        }
        if (in.flow == Flow::Call32) {
            PutJump(out, NearCall, at + in.length + Rel32(at + 1));
        } else {
            std::memcpy(out, at, in.length);
        }
        out += in.length;
        covered += in.length;
    }
    PutJump(out, NearJump, entry + covered);
    return covered;
}

bool HotPatchable(const uint8_t* entry) {
    if (entry[0] != 0x8B || entry[1] != 0xFF) return false;
    for (uint32_t i = 1; i <= HotPatchPadding; ++i)
        if (entry[-static_cast<int>(i)] != 0xCC && entry[-static_cast<int>(i)] != 0x90) return false;
    return true;
}

void Remember(CodePatch* patch, uint8_t* at, const uint8_t* bytes, uint32_t size) {
    patch->at = at;
    patch->size = size;
    std::memcpy(patch->saved, at, size);
    std::memcpy(patch->written, bytes, size);
}

}  // namespace

bool PatchCode(uint8_t* entry, const void* hook, OtherStyle style, uint8_t* trampoline, void** publish,
               CodePatch* patch) {
    if (style == OtherHotPatch && HotPatchable(entry)) {
        // Jump in the padding first, then the short jump back into it.
        uint8_t bytes[HotPatchPadding + 2];
        PutJump(bytes, entry - HotPatchPadding, NearJump, hook);
        bytes[HotPatchPadding] = ShortJump;
        bytes[HotPatchPadding + 1] = 0xF9;
        Remember(patch, entry - HotPatchPadding, bytes, sizeof bytes);
        patch->original = entry + 2;
        patch->style = OtherHotPatch;
        *publish = patch->original;
        WriteCode(entry - HotPatchPadding, bytes, HotPatchPadding);
        WriteCode(entry, bytes + HotPatchPadding, 2);
        return true;
    }

    // Push/ret needs six bytes of movable code; behind a jump at the entry
    // there are only five, and an inline jump it is.
    uint32_t window = 0;
    if (style == OtherPushReturn) window = BuildTrampoline(entry, PushReturnSize, trampoline);
    if (window < PushReturnSize) {
        style = OtherInlineJump;
        window = BuildTrampoline(entry, JumpSize, trampoline);
        if (window < JumpSize) return false;
    }
    FlushInstructionCache(GetCurrentProcess(), trampoline, 64);

    uint8_t bytes[16];
    std::memset(bytes, 0x90, sizeof bytes);
    if (style == OtherPushReturn) {
        const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hook));
        bytes[0] = 0x68;
        std::memcpy(bytes + 1, &address, sizeof address);
        bytes[5] = 0xC3;
    } else {
        PutJump(bytes, entry, NearJump, hook);
    }
    Remember(patch, entry, bytes, window);
    patch->original = trampoline;
    patch->style = style;
    *publish = trampoline;
    WriteCode(entry, bytes, window);
    return true;
}

bool SwapSlot(void** slot, const void* hook, void** publish, CodePatch* patch) {
    void* const replacement = const_cast<void*>(hook);
    patch->original = *slot;
    *publish = patch->original;
    patch->style = OtherTableSwap;
    Remember(patch, reinterpret_cast<uint8_t*>(slot), reinterpret_cast<const uint8_t*>(&replacement), sizeof(void*));
    WriteCode(reinterpret_cast<uint8_t*>(slot), reinterpret_cast<const uint8_t*>(&replacement), sizeof(void*));
    return true;
}

void Unpatch(const CodePatch& patch) {
    if (patch.at) WriteCode(patch.at, patch.saved, patch.size);
}
