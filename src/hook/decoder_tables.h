#pragma once
// The decoder's tables for instructions without a prefix, derived from
// OpcodeFlags while the decoder compiles: what an opcode gives (the first
// byte, the two-byte opcodes behind 0x0F, and the opcodes whose operands
// depend on the byte after them), and what the ModRM byte and a SIB byte
// behind it give under 32-bit addressing.
#include <array>
#include <cstdint>

#include "hook/opcode_flags.h"

namespace decoder_tables {

// Opcodes whose operands depend on the byte that follows them.
constexpr bool DependsOnNextByte(uint8_t opcode) { return opcode == 0xF6 || opcode == 0xF7 || opcode == 0xCD; }

// Keeps the first size bytes (0 to 4) of a word read from memory.
constexpr uint32_t BytesMask(uint32_t size) { return size >= 4 ? 0xFFFFFFFF : (1u << (8 * size)) - 1; }

// The four words of the record from length to immediateSize, in the record's
// order. Without a prefix or an escape, each is the sum of what the opcode
// gives and what the bytes behind it (ModRM, SIB, displacement) give; the
// two parts of the flags share no bit, so their sum is their union. Both
// tables hold their part as these four words, and the record takes them in
// one addition of four words.
struct Counts {
    uint32_t length;
    uint32_t flags;
    uint32_t displacementSize;
    uint32_t immediateSize;
};

// What the opcode of an instruction gives when no prefix stands before it
// (operand and address size 4).
struct alignas(32) Opcode {
    Counts counts;            // the opcode's bytes and the immediate
    uint32_t immediateMask;   // keeps the immediate's bytes
    uint32_t formMask;        // keeps the ModRM form when a ModRM byte follows, else clears it
    uint8_t length;           // as in counts, for the address arithmetic
};

// In formMask: the entry does not settle the instruction alone.
constexpr uint32_t OpcodeUnsettled = 0x80000000;

// The ModRM forms under 32-bit addressing, by what the bytes behind an opcode
// are: form 0 is no ModRM byte; forms 1 to 6 are a ModRM byte with or without
// a SIB byte, and with a displacement of 0, 1 or 4 bytes.
constexpr uint32_t ModRMFormCount = 7;
constexpr uint32_t ModRMFormMask = 7;

constexpr uint32_t FormNumber(bool sib, uint32_t displacementSize) {
    return 1 + (sib ? 3 : 0) + (displacementSize == 0 ? 0 : displacementSize == 1 ? 1 : 2);
}

// The entry of an opcode of opcodeBytes bytes whose flags (the opcode's words,
// and what the byte after it adds) are word.
constexpr Opcode OpcodeEntry(uint32_t word, uint32_t opcodeBytes) {
    Opcode entry{};
    Counts& counts = entry.counts;
    counts.flags = word;
    counts.immediateSize = ((word >> 8) & 7) + ((word & FlagOperandSizeImmediate) ? 4 : 0);
    counts.length = opcodeBytes + counts.immediateSize;
    entry.immediateMask = BytesMask(counts.immediateSize);
    entry.formMask = (word & FlagModRM) ? ModRMFormMask : 0;
    entry.length = static_cast<uint8_t>(counts.length);
    return entry;
}

// First bytes whose entry does not settle the instruction alone: a prefix,
// the escape 0x0F, operands that depend on the next byte (F6, F7, CD), 00 and
// FF, which are no code when the same byte follows, and the few that the
// general path is left to: the moffs forms of MOV (A0 to A3), whose address
// takes the place of a ModRM displacement, and the far call and jump (9A,
// EA), whose 6-byte immediate is the one that does not fit in a word.
constexpr bool Unsettled(uint8_t byte) {
    uint32_t word = OpcodeFlags[byte];
    return (word & (FlagPrefixMask | FlagEscape | FlagAddressSizeDisplacement)) || DependsOnNextByte(byte) ||
           byte == 0x9A || byte == 0xEA || byte == 0x00 || byte == 0xFF;
}

inline constexpr std::array<Opcode, 256> FirstBytes = [] {
    std::array<Opcode, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = OpcodeEntry(OpcodeFlags[byte], 1);
        if (Unsettled(static_cast<uint8_t>(byte))) table[byte].formMask |= OpcodeUnsettled;
    }
    return table;
}();

// The two-byte opcodes, 0F and the byte behind it; an invalid one is
// unsettled.
inline constexpr std::array<Opcode, 256> SecondBytes = [] {
    std::array<Opcode, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        uint32_t second = OpcodeFlags[256 + byte];
        table[byte] = OpcodeEntry(OpcodeFlags[0x0F] | second, 2);
        if (second == FlagInvalid) table[byte].formMask |= OpcodeUnsettled;
    }
    return table;
}();

// The opcodes whose operands depend on the byte that follows, as that byte
// makes them: group 3 (F6, F7) by whether the ModRM's reg field is 0 (TEST,
// the one form with an immediate), and INT (CD) by whether its number is
// 0x20, which carries a 4-byte service number, the 0x20 included.
inline constexpr std::array<Opcode, 4> GroupThree = {
    OpcodeEntry(OpcodeFlags[0xF6], 1), OpcodeEntry(OpcodeFlags[0xF6] | FlagImmediate8, 1),
    OpcodeEntry(OpcodeFlags[0xF7], 1), OpcodeEntry(OpcodeFlags[0xF7] | FlagOperandSizeImmediate, 1)};
inline constexpr std::array<Opcode, 2> Interrupts = {OpcodeEntry(OpcodeFlags[0xCD] | FlagImmediate8, 1),
                                                     OpcodeEntry(OpcodeFlags[0xCD] | FlagImmediate32, 1)};

// What the bytes behind an opcode give in one ModRM form.
struct alignas(32) ModRMForm {
    Counts counts;               // ModRM, SIB and displacement
    uint32_t displacementMask;   // keeps the displacement's bytes
    uint16_t modrmSibMask;       // keeps those of the two bytes behind the opcode that are ModRM and SIB
    uint8_t displacementAt;      // where the displacement begins, counted from the opcode's last byte
    uint8_t immediateAt;         // where the immediate begins, likewise
};

inline constexpr std::array<ModRMForm, ModRMFormCount> ModRMForms = [] {
    std::array<ModRMForm, ModRMFormCount> table{};
    table[0].displacementAt = 1;
    table[0].immediateAt = 1;
    for (bool sib : {false, true}) {
        for (uint32_t displacementSize : {0u, 1u, 4u}) {
            ModRMForm& form = table[FormNumber(sib, displacementSize)];
            uint32_t flags = (sib ? FlagSib : 0) |
                             (displacementSize == 1 ? FlagDisplacement8 : 0) |
                             (displacementSize == 4 ? FlagDisplacement32 : 0);
            form.counts = {1 + (sib ? 1u : 0u) + displacementSize, flags, displacementSize, 0};
            form.displacementMask = BytesMask(displacementSize);
            form.modrmSibMask = sib ? 0xFFFF : 0x00FF;
            form.displacementAt = static_cast<uint8_t>(sib ? 3 : 2);
            form.immediateAt = static_cast<uint8_t>(form.displacementAt + displacementSize);
        }
    }
    return table;
}();

// The key of a ModRM byte, by the ModRM byte and the low three bits of the
// byte after it (with mod 0, a SIB byte's base of 5 stands for a 4-byte
// displacement): its form, and the bytes it takes with it (itself, a SIB
// byte, a displacement), so that with the opcode's entry the length is known
// without waiting for the form.
struct ModRMKey {
    uint8_t form;
    uint8_t length;
};

inline constexpr std::array<ModRMKey, 256 * 8> ModRMKeys = [] {
    std::array<ModRMKey, 256 * 8> table{};
    for (uint32_t modrm = 0; modrm < 256; ++modrm) {
        for (uint32_t base = 0; base < 8; ++base) {
            uint32_t mod = modrm >> 6;
            uint32_t rm = modrm & 7;
            bool sib = mod != 3 && rm == 4;
            uint32_t displacementSize = 0;
            if (mod == 1) displacementSize = 1;
            else if (mod == 2 || (mod == 0 && rm == 5) || (mod == 0 && sib && base == 5)) displacementSize = 4;
            ModRMKey& key = table[modrm << 3 | base];
            key.form = static_cast<uint8_t>(FormNumber(sib, displacementSize));
            key.length = static_cast<uint8_t>(1 + (sib ? 1 : 0) + displacementSize);
        }
    }
    return table;
}();

// The key of the ModRM byte at modrm. The byte after it is looked at whether
// it is a SIB byte or not; it lies within the longest instruction's bytes
// from the instruction's start.
inline const ModRMKey& KeyOf(const uint8_t* modrm) { return ModRMKeys[modrm[0] << 3 | (modrm[1] & 7)]; }

}  // namespace decoder_tables
