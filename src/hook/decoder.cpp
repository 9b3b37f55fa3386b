// One pass over the bytes of an instruction: prefixes, opcode, ModRM and SIB,
// displacement, immediate.
//
// Most instructions of compiled code have no prefix and no escape byte. For
// them a look-up in a first-byte table settles what the opcode gives, and a
// look-up by the two bytes behind it (a ModRM byte and the base of a SIB
// byte) what those give, without a branch. Every other instruction takes the
// general path: one look-up in OpcodeFlags per prefix and opcode byte. The
// tables are derived from OpcodeFlags while the decoder compiles. Either path
// writes each field of the record once, with fixed-size stores: clearing the
// record first and copying the operands by count (rep stos and rep movs in
// 32-bit code) was most of the decoder's time.
#include "hook/decoder.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "hook/opcode_flags.h"

namespace {

// Bits that make an instruction stay where it is.
constexpr uint32_t FlagsNeverMoved = FlagEndsFlow | FlagRelativeBranch | FlagUnusual;

constexpr uint8_t RegField(uint8_t modrm) { return (modrm >> 3) & 7; }

// Opcodes whose operands depend on the byte that follows them.
constexpr bool DependsOnNextByte(uint8_t opcode) { return opcode == 0xF6 || opcode == 0xF7 || opcode == 0xCD; }

// Keeps the first size bytes (0 to 4) of a word read from memory.
constexpr uint32_t BytesMask(uint32_t size) { return size >= 4 ? 0xFFFFFFFF : (1u << (8 * size)) - 1; }

uint32_t Load16(const uint8_t* code) {
    uint16_t value;
    std::memcpy(&value, code, 2);
    return value;
}

uint32_t Load32(const uint8_t* code) {
    uint32_t value;
    std::memcpy(&value, code, 4);
    return value;
}

void StoreWord(uint8_t* field, uint32_t value) { std::memcpy(field, &value, 4); }

void StoreHalf(uint8_t* field, uint32_t value) {
    uint16_t half = static_cast<uint16_t>(value);
    std::memcpy(field, &half, 2);
}

// ---------------------------------------------------------------------------
// Tables of the common case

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
static_assert(offsetof(InstructionInfo, immediateSize) - offsetof(InstructionInfo, length) == 12,
              "the record holds the four counts one after the other");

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

// The ModRM forms under 32-bit addressing: what the bytes behind an opcode
// give. Form 0 is no ModRM byte; forms 1 to 6 are a ModRM byte with or
// without a SIB byte, and with a displacement of 0, 1 or 4 bytes.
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

constexpr std::array<Opcode, 256> FirstBytes = [] {
    std::array<Opcode, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = OpcodeEntry(OpcodeFlags[byte], 1);
        if (Unsettled(static_cast<uint8_t>(byte))) table[byte].formMask |= OpcodeUnsettled;
    }
    return table;
}();

// The two-byte opcodes, 0F and the byte behind it; an invalid one is
// unsettled.
constexpr std::array<Opcode, 256> SecondBytes = [] {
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
constexpr std::array<Opcode, 4> GroupThree = {
    OpcodeEntry(OpcodeFlags[0xF6], 1), OpcodeEntry(OpcodeFlags[0xF6] | FlagImmediate8, 1),
    OpcodeEntry(OpcodeFlags[0xF7], 1), OpcodeEntry(OpcodeFlags[0xF7] | FlagOperandSizeImmediate, 1)};
constexpr std::array<Opcode, 2> Interrupts = {OpcodeEntry(OpcodeFlags[0xCD] | FlagImmediate8, 1),
                                              OpcodeEntry(OpcodeFlags[0xCD] | FlagImmediate32, 1)};

struct alignas(32) ModRMForm {
    Counts counts;               // ModRM, SIB and displacement
    uint32_t displacementMask;   // keeps the displacement's bytes
    uint16_t modrmSibMask;       // keeps those of the two bytes behind the opcode that are ModRM and SIB
    uint8_t displacementAt;      // where the displacement begins, counted from the opcode's last byte
    uint8_t immediateAt;         // where the immediate begins, likewise
};

constexpr std::array<ModRMForm, ModRMFormCount> ModRMForms = [] {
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

constexpr std::array<ModRMKey, 256 * 8> ModRMKeys = [] {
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
// it is a SIB byte or not; it lies within LongestInstruction bytes of the
// instruction's start.
inline const ModRMKey& KeyOf(const uint8_t* modrm) { return ModRMKeys[modrm[0] << 3 | (modrm[1] & 7)]; }

// ---------------------------------------------------------------------------
// The general path

// What the general path has decoded so far; the record's fields that are not
// here are 0 until the operands are taken.
struct Decoded {
    uint32_t flags = 0;
    uint32_t taken = 0;
    uint8_t addressSize = 4;
    uint8_t operandSize = 4;
    uint8_t repeatPrefix = 0;
    uint8_t segmentPrefix = 0;
    uint8_t opcode = 0;
    uint8_t opcode2 = 0;
    uint8_t modrm = 0;
    uint8_t sib = 0;
};

// Fills an 8-byte operand field with the size bytes at code and zeros behind
// them, in two 4-byte stores. Loaded and stored as words of the same byte
// order, the bytes stay as they stand. Reads only the operand's own bytes.
void TakeOperand(uint8_t* field, const uint8_t* code, uint32_t size) {
    uint32_t low = 0;
    uint32_t high = 0;
    switch (size) {
    case 0:
        break;
    case 1:
        low = code[0];
        break;
    case 2:
        low = Load16(code);
        break;
    case 3:  // ENTER: a 2-byte size and a 1-byte level
        std::memcpy(&low, code, 3);
        break;
    case 4:
        low = Load32(code);
        break;
    case 6:  // the far pointers: a 4-byte offset and a 2-byte selector
        low = Load32(code);
        high = Load16(code + 4);
        break;
    default:  // the table gives no other size
        for (uint32_t i = 0; i < size; ++i) field[i] = code[i];
        return;
    }
    StoreWord(field, low);
    StoreWord(field + 4, high);
}

// Writes every field of the record but the two operands.
void Store(InstructionInfo* info, const Decoded& d, uint32_t length, uint32_t displacementSize,
           uint32_t immediateSize) {
    info->addressSize = d.addressSize;
    info->operandSize = d.operandSize;
    info->length = length;
    info->flags = d.flags;
    info->displacementSize = displacementSize;
    info->immediateSize = immediateSize;
    info->repeatPrefix = d.repeatPrefix;
    info->segmentPrefix = d.segmentPrefix;
    info->opcode = d.opcode;
    info->opcode2 = d.opcode2;
    info->modrm = d.modrm;
    info->sib = d.sib;
}

// Writes the record of a refusal: length and flags 0, the fields decoded
// before it kept, no operands.
int32_t Refuse(InstructionInfo* info, Decoded d) {
    d.flags = 0;
    Store(info, d, 0, 0, 0);
    std::memset(info->displacement, 0, sizeof info->displacement);
    std::memset(info->immediate, 0, sizeof info->immediate);
    return 0;
}

// The record of bytes refused before anything is decoded: both sizes 4, all
// else 0.
constexpr InstructionInfo RefusedAtOnce = {4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}};

// Prefixes, the escape, and the opcodes whose operands depend on the next
// byte: every look-up and every byte as they come.
[[gnu::noinline]] int32_t DecodeGeneral(const uint8_t* code, InstructionInfo* info) {
    Decoded d;

    // Prefixes, each kind at most once: a repeated kind, or two of the
    // unusual ones, is not something a compiler emits.
    uint8_t byte = code[d.taken++];
    uint32_t word = OpcodeFlags[byte];
    while (word & FlagPrefixMask) {
        if (word & d.flags) return Refuse(info, d);
        d.flags |= word;
        if (word & FlagAddressSizePrefix) d.addressSize ^= 6;
        else if (word & FlagOperandSizePrefix) d.operandSize ^= 6;
        else if (word & FlagSegmentPrefix) d.segmentPrefix = byte;
        else if (word & FlagRepeatPrefix) d.repeatPrefix = byte;
        byte = code[d.taken++];
        word = OpcodeFlags[byte];
    }

    // The opcode.
    d.opcode = byte;
    d.flags |= word;

    // Operands that depend on the byte that follows.
    switch (byte) {
    case 0x0F: {
        uint8_t second = code[d.taken++];
        d.opcode2 = second;
        uint32_t secondWord = OpcodeFlags[256 + second];
        if (secondWord == FlagInvalid) return Refuse(info, d);
        d.flags |= secondWord;
        break;
    }
    case 0xF7:  // TEST Ev, Iz is the one form of group 3 with an immediate
        if (RegField(code[d.taken]) == 0) d.flags |= FlagOperandSizeImmediate;
        break;
    case 0xF6:  // TEST Eb, Ib likewise
        if (RegField(code[d.taken]) == 0) d.flags |= FlagImmediate8;
        break;
    case 0xCD:  // INT 20 carries a 4-byte service number, its 0x20 included
        d.flags |= code[d.taken] == 0x20 ? FlagImmediate32 : FlagImmediate8;
        break;
    default:
        break;
    }

    // ModRM and SIB: with 32-bit addressing by the ModRM form, with 16-bit
    // addressing (no SIB) from mod and rm. An indirect jump ends the
    // function's flow as a direct one does.
    if (d.flags & FlagModRM) {
        const uint8_t* modrm = code + d.taken++;
        d.modrm = *modrm;
        if (d.addressSize == 4) {
            const ModRMForm& form = ModRMForms[KeyOf(modrm).form];
            if (form.counts.flags & FlagSib) d.sib = code[d.taken++];
            d.flags |= form.counts.flags;
        } else {
            uint8_t mod = d.modrm >> 6;
            if (mod == 1) d.flags |= FlagDisplacement8;
            else if (mod == 2 || (mod == 0 && (d.modrm & 7) == 6)) d.flags |= FlagDisplacement16;
        }
        if (d.opcode == 0xFF && RegField(d.modrm) == 4) d.flags |= FlagEndsFlow;
    }

    // The sizes of the displacement and the immediate, and their bytes.
    uint32_t displacementSize = (d.flags & 7) + ((d.flags & FlagAddressSizeDisplacement) ? d.addressSize : 0);
    uint32_t immediateSize = ((d.flags >> 8) & 7) + ((d.flags & FlagOperandSizeImmediate) ? d.operandSize : 0);
    uint32_t length = d.taken + displacementSize + immediateSize;
    Store(info, d, length, displacementSize, immediateSize);
    TakeOperand(info->displacement, code + d.taken, displacementSize);
    TakeOperand(info->immediate, code + d.taken + displacementSize, immediateSize);
    return static_cast<int32_t>(length);
}

// ---------------------------------------------------------------------------
// The common case

// An instruction of an opcode of OpcodeBytes bytes (the first byte, or 0F and
// the byte behind it) and no prefix, settled by the opcode's entry without a
// branch: the entry keeps or clears the ModRM form (form 0 is no ModRM byte),
// and the operands are read as whole words and masked to their sizes. The
// words read reach at most 11 bytes into the instruction (opcode, ModRM,
// SIB, a 4-byte displacement, a 4-byte immediate).
template <uint32_t OpcodeBytes>
inline int32_t DecodeSettled(const uint8_t* code, InstructionInfo* info, const Opcode& entry) {
    const uint8_t* modrm = code + OpcodeBytes;
    const ModRMKey& key = KeyOf(modrm);
    const uint32_t length = entry.length + (key.length & entry.formMask);
    const ModRMForm& form = ModRMForms[key.form & entry.formMask];

    const Counts& a = entry.counts;
    const Counts& b = form.counts;
    const Counts counts = {a.length + b.length, a.flags + b.flags, a.displacementSize + b.displacementSize,
                           a.immediateSize + b.immediateSize};
    std::memcpy(&info->length, &counts, sizeof counts);
    StoreHalf(&info->addressSize, 0x0404);  // both sizes 4
    // No prefix, then opcode and opcode2.
    StoreWord(&info->repeatPrefix, (OpcodeBytes == 1 ? uint32_t{code[0]} : Load16(code)) << 16);
    StoreHalf(&info->modrm, Load16(modrm) & form.modrmSibMask);

    const uint8_t* displacement = code + (OpcodeBytes - 1) + form.displacementAt;
    const uint8_t* immediate = code + (OpcodeBytes - 1) + form.immediateAt;
    StoreWord(info->displacement, Load32(displacement) & form.displacementMask);
    StoreWord(info->displacement + 4, 0);
    StoreWord(info->immediate, Load32(immediate) & entry.immediateMask);
    StoreWord(info->immediate + 4, 0);
    return static_cast<int32_t>(length);
}

// The first bytes that their entry does not settle alone. Out of line, so
// that the common case keeps its registers to itself.
[[gnu::noinline]] int32_t DecodeUnsettled(const uint8_t* code, InstructionInfo* info) {
    switch (code[0]) {
    case 0x0F: {
        const Opcode& entry = SecondBytes[code[1]];
        if (entry.formMask & OpcodeUnsettled) break;
        return DecodeSettled<2>(code, info, entry);
    }
    case 0xF6:
    case 0xF7:
        return DecodeSettled<1>(code, info, GroupThree[(code[0] & 1) * 2 + (RegField(code[1]) == 0 ? 1 : 0)]);
    case 0xCD:
        return DecodeSettled<1>(code, info, Interrupts[code[1] == 0x20 ? 1 : 0]);
    case 0x00:
    case 0xFF: {
        // Zero-filled or erased memory, 00 00 or FF FF, is no code; the second
        // byte is the ModRM byte that these opcodes take anyway. An indirect
        // jump ends the function's flow as a direct one does.
        if (code[1] == code[0]) {
            std::memcpy(info, &RefusedAtOnce, sizeof *info);
            return 0;
        }
        int32_t length = DecodeSettled<1>(code, info, FirstBytes[code[0]]);
        if (code[0] == 0xFF && RegField(code[1]) == 4) info->flags |= FlagEndsFlow;
        return length;
    }
    default:
        break;
    }
    return DecodeGeneral(code, info);
}

}  // namespace

int32_t DecodeInstruction(const void* address, InstructionInfo* info) {
    const uint8_t* code = static_cast<const uint8_t*>(address);
    const Opcode& entry = FirstBytes[code[0]];
    if (!(entry.formMask & OpcodeUnsettled)) return DecodeSettled<1>(code, info, entry);
    if (code[0] == 0x0F) {
        const Opcode& second = SecondBytes[code[1]];
        if (!(second.formMask & OpcodeUnsettled)) return DecodeSettled<2>(code, info, second);
    }
    return DecodeUnsettled(code, info);
}

int32_t RelocatableLength(const void* code) {
    InstructionInfo info;
    int32_t length = DecodeInstruction(code, &info);
    if (length == 0) return 0;
    if (info.flags & FlagsNeverMoved) return -1;
    return length;
}

int32_t CoveredLength(const void* start, int32_t needed) {
    const uint8_t* code = static_cast<const uint8_t*>(start);
    int32_t sum = 0;
    while (sum < needed) {
        // Checked before decoding, so that nothing past the limit is read.
        if (sum > CoveredLengthLimit) return 0;
        int32_t length = RelocatableLength(code + sum);
        if (length <= 0) return 0;
        sum += length;
    }
    return sum;
}
