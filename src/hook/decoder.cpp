// One pass over the bytes of an instruction: prefixes, opcode, ModRM and SIB,
// displacement, immediate.
//
// Most instructions of compiled code have no prefix and no escape byte. For
// them a look-up in a first-byte table settles what the opcode gives, and a
// look-up by the two bytes behind it (a ModRM byte and the base of a SIB
// byte) what those give, without a branch. Every other instruction takes the
// general path: one look-up in OpcodeFlags per prefix and opcode byte. The
// tables are derived from OpcodeFlags while the decoder compiles. Either path
// writes each field of the record once, with fixed-size stores: in 32-bit
// code, clearing the record first and then copying the operands by their
// counts (rep stos, rep movs) costs more than the decoding itself.
#include "hook/decoder.h"

#include <cstddef>
#include <cstring>

#include "hook/decoder_tables.h"
#include "hook/opcode_flags.h"

namespace {

using namespace decoder_tables;

static_assert(offsetof(InstructionInfo, immediateSize) - offsetof(InstructionInfo, length) == 12,
              "the record holds the four counts one after the other");

// Bits that make an instruction stay where it is.
constexpr uint32_t FlagsNeverMoved = FlagEndsFlow | FlagRelativeBranch | FlagUnusual;

constexpr uint8_t RegField(uint8_t modrm) { return (modrm >> 3) & 7; }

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
// words read lie within the first 12 bytes of the instruction (the escape,
// the opcode, ModRM, SIB, a 4-byte displacement, a 4-byte immediate).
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

// The first bytes that their entry does not settle alone, once 00 00, FF FF
// and the valid two-byte opcodes are out of the way. Out of line, so that the
// common case keeps its registers to itself.
[[gnu::noinline]] int32_t DecodeUnsettled(const uint8_t* code, InstructionInfo* info) {
    switch (code[0]) {
    case 0xF6:
    case 0xF7:
        return DecodeSettled<1>(code, info, GroupThree[(code[0] & 1) * 2 + (RegField(code[1]) == 0 ? 1 : 0)]);
    case 0xCD:
        return DecodeSettled<1>(code, info, Interrupts[code[1] == 0x20 ? 1 : 0]);
    case 0x00:
        return DecodeSettled<1>(code, info, FirstBytes[code[0]]);
    case 0xFF: {
        // An indirect jump ends the function's flow as a direct one does.
        int32_t length = DecodeSettled<1>(code, info, FirstBytes[code[0]]);
        if (RegField(code[1]) == 4) info->flags |= FlagEndsFlow;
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

    // Zero-filled or erased memory rather than code: 00 00 or FF FF. The
    // second byte is the ModRM byte that these opcodes take anyway.
    if ((code[0] == 0x00 || code[0] == 0xFF) && code[1] == code[0]) {
        std::memcpy(info, &RefusedAtOnce, sizeof *info);
        return 0;
    }

    // The two-byte opcodes.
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
