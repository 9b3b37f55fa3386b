#pragma once
// The decoder's tables for instructions without a prefix, derived from
// OpcodeFlags and NextByteRules while the decoder compiles: what an opcode
// gives (the first byte, the two-byte opcodes behind 0x0F, and the opcodes
// whose flags the byte behind them completes, once for each outcome), and
// what the ModRM byte and a SIB byte behind it give under 32-bit addressing.
#include <array>
#include <cstdint>

#include "hook/opcode_flags.h"

namespace decoder_tables {

constexpr uint32_t NextByteRuleCount = sizeof NextByteRules / sizeof NextByteRules[0];

// The index of the opcode's rule in NextByteRules, or NextByteRuleCount when
// the byte behind it changes nothing.
constexpr uint32_t RuleOf(uint8_t opcode) {
    for (uint32_t i = 0; i < NextByteRuleCount; ++i) {
        if (NextByteRules[i].opcode == opcode) return i;
    }
    return NextByteRuleCount;
}

// RuleOf for every first byte, as the decoder looks it up.
inline constexpr std::array<uint8_t, 256> RuleIndexes = [] {
    std::array<uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<uint8_t>(RuleOf(static_cast<uint8_t>(byte)));
    return table;
}();

// What the rule adds to the opcode's word for the byte behind the opcode.
constexpr uint32_t RuleFlags(const NextByteRule& rule, uint8_t next) {
    return (next & rule.mask) == rule.value ? rule.matched : rule.unmatched;
}

// A rule looks at a byte of the instruction itself in either outcome (its
// ModRM byte or its immediate), so looking never reads past it; and it adds
// no prefix, no escape and no ModRM byte, which would change where that byte
// stands.
constexpr bool RulesLookWithin() {
    constexpr uint32_t Shaping = FlagPrefixMask | FlagEscape | FlagModRM | FlagAddressSizeDisplacement;
    for (const NextByteRule& rule : NextByteRules) {
        uint32_t word = OpcodeFlags[rule.opcode];
        if ((word & (FlagPrefixMask | FlagEscape)) || word == FlagInvalid) return false;
        if ((rule.matched | rule.unmatched) & Shaping) return false;
        for (uint32_t added : {rule.matched, rule.unmatched}) {
            uint32_t flags = word | added;
            bool byteBehind = (flags & FlagModRM) || (flags & (FlagImmediate8 | FlagImmediate16 | FlagImmediate32 |
                                                                FlagOperandSizeImmediate));
            if (!byteBehind) return false;
        }
    }
    return true;
}
static_assert(RulesLookWithin(), "a rule must look at a byte of the instruction and leave its shape alone");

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

// How the fast path takes an instruction by its opcode's entry.
enum class OpcodeShape : uint8_t {
    Operands,   // settled, with bytes behind the opcode (ModRM, operands)
    Bare,       // settled, the opcode alone
    Unsettled,  // the entry does not settle the instruction alone
};

// What the opcode of an instruction gives when no prefix stands before it
// (operand and address size 4).
struct alignas(32) Opcode {
    Counts counts;          // the opcode's bytes and the immediate
    uint32_t formMask;      // keeps the ModRM form when a ModRM byte follows, else clears it
    int32_t immediateWord;  // -1 when the immediate is a word, else 0
    uint32_t immediateTail; // with a byte or half immediate, keeps it in the instruction's last two bytes
    uint8_t tailShift;      // moves a byte immediate down from the last two bytes
    uint8_t sibTest;        // 0xC7 when a ModRM byte follows, else 0: (next & sibTest) is 4 when a SIB byte
                            // follows under mod 0
    uint8_t length;         // as in counts, for the address arithmetic
    OpcodeShape shape;
};

static_assert(sizeof(Opcode) == 32, "an entry fills one half of a cache line");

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
    entry.formMask = (word & FlagModRM) ? ModRMFormMask : 0;
    entry.length = static_cast<uint8_t>(counts.length);
    entry.shape = !(word & FlagModRM) && counts.immediateSize == 0 ? OpcodeShape::Bare : OpcodeShape::Operands;
    entry.immediateWord = counts.immediateSize == 4 ? -1 : 0;
    entry.immediateTail = counts.immediateSize == 1 ? 0xFF : counts.immediateSize == 2 ? 0xFFFF : 0;
    entry.tailShift = counts.immediateSize == 1 ? 8 : 0;
    entry.sibTest = (word & FlagModRM) ? 0xC7 : 0;
    return entry;
}

// First bytes whose entry does not settle the instruction alone: a prefix,
// the escape 0x0F, the opcodes with a rule for the byte behind them, 00 and
// FF, which are no code when the same byte follows, and the few that the
// general path is left to: the moffs forms of MOV (A0 to A3), whose address
// takes the place of a ModRM displacement, and the far call and jump (9A,
// EA) and ENTER (C8), whose immediates of 6 and 3 bytes are neither a word,
// a half nor a byte.
constexpr bool Unsettled(uint8_t byte) {
    uint32_t word = OpcodeFlags[byte];
    return (word & (FlagPrefixMask | FlagEscape | FlagAddressSizeDisplacement)) || RuleOf(byte) < NextByteRuleCount ||
           byte == 0x9A || byte == 0xEA || byte == 0xC8 || byte == 0x00 || byte == 0xFF;
}

inline constexpr std::array<Opcode, 256> FirstBytes = [] {
    std::array<Opcode, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = OpcodeEntry(OpcodeFlags[byte], 1);
        if (Unsettled(static_cast<uint8_t>(byte))) table[byte].shape = OpcodeShape::Unsettled;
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
        if (second == FlagInvalid) table[byte].shape = OpcodeShape::Unsettled;
    }
    return table;
}();

// The opcodes with a rule, once as the rule's byte matches (odd index) and
// once as it does not (even index).
inline constexpr std::array<Opcode, 2 * NextByteRuleCount> RuleOutcomes = [] {
    std::array<Opcode, 2 * NextByteRuleCount> table{};
    for (uint32_t i = 0; i < NextByteRuleCount; ++i) {
        const NextByteRule& rule = NextByteRules[i];
        table[2 * i] = OpcodeEntry(OpcodeFlags[rule.opcode] | rule.unmatched, 1);
        table[2 * i + 1] = OpcodeEntry(OpcodeFlags[rule.opcode] | rule.matched, 1);
    }
    return table;
}();

// The fast path reads an immediate as a byte, a half or a word.
constexpr bool ImmediatesFit() {
    for (const auto* table : {&FirstBytes, &SecondBytes}) {
        for (const Opcode& entry : *table) {
            uint32_t size = entry.counts.immediateSize;
            if (entry.shape != OpcodeShape::Unsettled && size != 0 && size != 1 && size != 2 && size != 4) return false;
        }
    }
    for (const Opcode& entry : RuleOutcomes) {
        uint32_t size = entry.counts.immediateSize;
        if (size != 0 && size != 1 && size != 2 && size != 4) return false;
    }
    return true;
}
static_assert(ImmediatesFit(), "an immediate of another size must be left to the general path");

// What the bytes behind an opcode give in one ModRM form.
struct alignas(32) ModRMForm {
    Counts counts;               // ModRM, SIB and displacement
    int32_t displacementWord;    // -1 when the displacement is a word, else 0
    uint16_t modrmSibMask;       // keeps those of the two bytes behind the opcode that are ModRM and SIB
    // Where the SIB byte, the displacement, a byte displacement and the
    // immediate begin, counted from the opcode's last byte. Without a SIB
    // byte or a byte displacement, the byte behind the opcode stands in: it
    // lies within the instruction, and its mask clears it.
    uint8_t sibAt;
    uint8_t displacementAt;
    uint8_t displacementByteAt;
    uint8_t immediateAt;
    uint8_t displacementByte;    // keeps a 1-byte displacement
};

inline constexpr std::array<ModRMForm, ModRMFormCount> ModRMForms = [] {
    std::array<ModRMForm, ModRMFormCount> table{};
    table[0].sibAt = 1;
    table[0].displacementAt = 1;
    table[0].displacementByteAt = 1;
    table[0].immediateAt = 1;
    for (bool sib : {false, true}) {
        for (uint32_t displacementSize : {0u, 1u, 4u}) {
            ModRMForm& form = table[FormNumber(sib, displacementSize)];
            uint32_t flags = (sib ? FlagSib : 0) |
                             (displacementSize == 1 ? FlagDisplacement8 : 0) |
                             (displacementSize == 4 ? FlagDisplacement32 : 0);
            form.counts = {1 + (sib ? 1u : 0u) + displacementSize, flags, displacementSize, 0};
            form.modrmSibMask = sib ? 0xFFFF : 0x00FF;
            form.sibAt = static_cast<uint8_t>(sib ? 2 : 1);
            form.displacementWord = displacementSize == 4 ? -1 : 0;
            form.displacementByte = displacementSize == 1 ? 0xFF : 0;
            form.displacementAt = static_cast<uint8_t>(sib ? 3 : 2);
            form.immediateAt = static_cast<uint8_t>(form.displacementAt + displacementSize);
            form.displacementByteAt = displacementSize == 1 ? form.displacementAt : 1;
        }
    }
    return table;
}();

// A SIB byte follows the ModRM byte: a memory operand (mod not 3) with rm 4.
constexpr bool SibFollows(uint8_t modrm) { return (modrm & 0xC7) == 0x04 || (modrm & 0xC7) == 0x44 ||
                                                  (modrm & 0xC7) == 0x84; }

// The key of a ModRM byte, by the ModRM byte and the low three bits of the
// SIB byte behind it (with mod 0, a SIB byte's base of 5 stands for a 4-byte
// displacement; without a SIB byte they are 0): its form, and the bytes it
// takes with it (itself, a SIB byte, a displacement), so that with the
// opcode's entry the length is known without waiting for the form.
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
            bool sib = SibFollows(static_cast<uint8_t>(modrm));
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

// The fast path looks a key up by base 5 or 0 alone: no other base, and no
// base at all without a SIB byte under mod 0, gives another key.
constexpr bool OnlyBaseFiveMatters() {
    for (uint32_t modrm = 0; modrm < 256; ++modrm) {
        for (uint32_t base = 0; base < 8; ++base) {
            if (base == 5) continue;
            const ModRMKey& key = ModRMKeys[modrm << 3 | base];
            const ModRMKey& first = ModRMKeys[modrm << 3];
            if (key.form != first.form || key.length != first.length) return false;
        }
        const ModRMKey& five = ModRMKeys[modrm << 3 | 5];
        const ModRMKey& first = ModRMKeys[modrm << 3];
        bool differs = five.form != first.form || five.length != first.length;
        if (differs != ((modrm & 0xC7) == 0x04)) return false;
    }
    return true;
}
static_assert(OnlyBaseFiveMatters(), "the fast path tells a SIB base of 5 from the others and no more");

}  // namespace decoder_tables
