// One pass over the bytes of an instruction: prefixes, opcode, ModRM and SIB,
// displacement, immediate. No byte behind the instruction is read: each byte
// is read only once what stands before it shows that it belongs to the
// instruction.
//
// Most instructions of compiled code have no prefix and no escape byte. For
// them a look-up in a first-byte table settles what the opcode gives, and
// whether anything follows it; if so, a look-up by the ModRM byte (and the
// base of a SIB byte behind it) settles what those give. Every other instruction takes the general path: one look-up in
// OpcodeFlags per prefix and opcode byte. The tables are derived from
// OpcodeFlags and NextByteRules while the decoder compiles. Either path
// writes each field of the record once, with fixed-size stores: in 32-bit
// code, clearing the record first and then copying the operands by their
// counts (rep stos, rep movs) costs more than the decoding itself.
#include "hook/decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hook/decoder_tables.h"
#include "hook/opcode_flags.h"

namespace {

using namespace decoder_tables;

static_assert(offsetof(InstructionInfo, immediateSize) - offsetof(InstructionInfo, length) == 12,
              "the record holds the four counts one after the other");

// Bits that make an instruction stay where it is.
constexpr uint32_t FlagsNeverMoved = FlagEndsFlow | FlagRelativeBranch | FlagUnusual;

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

    // The flags that the byte behind the opcode completes (its ModRM byte, or
    // the number of an INT), and then the escape's second byte.
    if (uint32_t rule = RuleIndexes[byte]; rule < NextByteRuleCount) {
        d.flags |= RuleFlags(NextByteRules[rule], code[d.taken]);
    } else if (byte == 0x0F) {
        uint8_t second = code[d.taken++];
        d.opcode2 = second;
        uint32_t secondWord = OpcodeFlags[256 + second];
        if (secondWord == FlagInvalid) return Refuse(info, d);
        d.flags |= secondWord;
    }

    // ModRM and SIB: with 32-bit addressing by the ModRM form, with 16-bit
    // addressing (no SIB) from mod and rm.
    if (d.flags & FlagModRM) {
        d.modrm = code[d.taken++];
        if (d.addressSize == 4) {
            uint32_t base = 0;
            if (SibFollows(d.modrm)) {
                d.sib = code[d.taken++];
                base = d.sib & 7;
            }
            d.flags |= ModRMForms[ModRMKeys[d.modrm << 3 | base].form].counts.flags;
        } else {
            uint8_t mod = d.modrm >> 6;
            if (mod == 1) d.flags |= FlagDisplacement8;
            else if (mod == 2 || (mod == 0 && (d.modrm & 7) == 6)) d.flags |= FlagDisplacement16;
        }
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

// Stands in for the bytes of a field that is not there.
alignas(4) constexpr uint8_t NoField[4] = {};

// field when taken is -1, NoField when it is 0: chosen by a mask rather than
// a branch, which the compiler would make of a choice between two addresses.
inline const uint8_t* FieldOr(int32_t taken, const uint8_t* field) {
    const uintptr_t none = reinterpret_cast<uintptr_t>(NoField);
    const uintptr_t mask = static_cast<uintptr_t>(static_cast<intptr_t>(taken));
    return reinterpret_cast<const uint8_t*>(none ^ ((reinterpret_cast<uintptr_t>(field) ^ none) & mask));
}

// An instruction that is its opcode of OpcodeBytes bytes alone: no other byte
// is read.
template <uint32_t OpcodeBytes>
[[gnu::always_inline]] inline int32_t DecodeBare(const uint8_t* code, InstructionInfo* info, const Opcode& entry) {
    StoreHalf(&info->addressSize, 0x0404);  // both sizes 4
    // No prefix, then opcode and opcode2.
    StoreWord(&info->repeatPrefix, (OpcodeBytes == 1 ? uint32_t{code[0]} : Load16(code)) << 16);
    std::memcpy(&info->length, &entry.counts, sizeof entry.counts);
    StoreHalf(&info->modrm, 0);
    StoreWord(info->displacement, 0);
    StoreWord(info->displacement + 4, 0);
    StoreWord(info->immediate, 0);
    StoreWord(info->immediate + 4, 0);
    return entry.length;
}

// An instruction of an opcode of OpcodeBytes bytes (the first byte, or 0F and
// the byte behind it) and no prefix, settled by the opcode's entry, with at
// least one byte behind the opcode. base is 5 when a SIB byte under mod 0
// has the base 5, else 0: no other base changes what follows (see
// OnlyBaseFiveMatters). Each byte is read only where the bytes before it
// show that it belongs to the instruction: the byte behind the opcode (the
// entry says that one follows), a SIB byte (the ModRM byte says that one
// follows). The SIB byte and the operands are read without a branch: a word
// where the field is a word (else from NoField), a byte or a half immediate
// from the instruction's last two bytes (an immediate ends the instruction),
// a SIB byte or a byte displacement where it stands (else the byte behind
// the opcode), each masked to what the field holds.
template <uint32_t OpcodeBytes>
[[gnu::always_inline]] inline int32_t TakeSettled(const uint8_t* code, InstructionInfo* info, const Opcode& entry,
                                                uint32_t base) {
    StoreHalf(&info->addressSize, 0x0404);  // both sizes 4
    // No prefix, then opcode and opcode2.
    StoreWord(&info->repeatPrefix, (OpcodeBytes == 1 ? uint32_t{code[0]} : Load16(code)) << 16);

    // The byte behind the opcode: a ModRM byte, or the immediate's first.
    const uint8_t next = code[OpcodeBytes];
    const ModRMKey& key = ModRMKeys[next << 3 | base];
    const uint32_t length = entry.length + (key.length & entry.formMask);
    const ModRMForm& form = ModRMForms[key.form & entry.formMask];

    const Counts& a = entry.counts;
    const Counts& b = form.counts;
    const Counts counts = {a.length + b.length, a.flags + b.flags, a.displacementSize + b.displacementSize,
                           a.immediateSize + b.immediateSize};
    std::memcpy(&info->length, &counts, sizeof counts);
    const uint32_t sib = code[(OpcodeBytes - 1) + form.sibAt];
    StoreHalf(&info->modrm, (sib << 8 | next) & form.modrmSibMask);

    const uint8_t* displacement = code + (OpcodeBytes - 1) + form.displacementAt;
    const uint8_t* immediate = code + (OpcodeBytes - 1) + form.immediateAt;
    const uint32_t displacementByte = code[(OpcodeBytes - 1) + form.displacementByteAt];
    StoreWord(info->displacement,
              Load32(FieldOr(form.displacementWord, displacement)) | (displacementByte & form.displacementByte));
    StoreWord(info->displacement + 4, 0);
    const uint32_t tail = Load16(code + length - 2);
    StoreWord(info->immediate,
              Load32(FieldOr(entry.immediateWord, immediate)) | ((tail >> entry.tailShift) & entry.immediateTail));
    StoreWord(info->immediate + 4, 0);
    return static_cast<int32_t>(length);
}

// TakeSettled of a SIB byte under mod 0 with base 5: no base register, and a
// 4-byte displacement behind the SIB byte. Out of line: compiled code seldom
// has one.
template <uint32_t OpcodeBytes>
[[gnu::noinline]] int32_t TakeSettledWithoutBase(const uint8_t* code, InstructionInfo* info, const Opcode& entry) {
    return TakeSettled<OpcodeBytes>(code, info, entry, 5);
}

// TakeSettled with the base that the instruction has. A sweep over code
// waits on each length before it decodes the next instruction, so the length
// waits on nothing but the opcode's entry and the byte behind the opcode: the
// SIB byte is read where one follows under mod 0 (else the byte behind the
// opcode is read again), and only a base of 5 leaves the common case, by one
// branch that is hardly ever taken. A branch on whether a SIB byte follows
// would be mispredicted often, and a look-up by the base read first would add
// a read to the wait for every length.
template <uint32_t OpcodeBytes>
[[gnu::always_inline]] inline int32_t DecodeSettled(const uint8_t* code, InstructionInfo* info, const Opcode& entry) {
    const uint32_t next = code[OpcodeBytes];
    const uint32_t sibFollows = (next & entry.sibTest) == 0x04 ? 1 : 0;
    const uint32_t base = code[OpcodeBytes + sibFollows] & 7;
    // One comparison of both, so that the compiler makes one branch of them.
    if (__builtin_expect((sibFollows << 3 | base) == (1 << 3 | 5), 0)) {
        return TakeSettledWithoutBase<OpcodeBytes>(code, info, entry);
    }
    return TakeSettled<OpcodeBytes>(code, info, entry, 0);
}

// The first bytes that their entry does not settle alone, once 00 00, FF FF
// and the valid two-byte opcodes are out of the way. Out of line, so that the
// common case keeps its registers to itself.
[[gnu::noinline]] int32_t DecodeUnsettled(const uint8_t* code, InstructionInfo* info) {
    // The opcodes whose flags the byte behind them completes.
    if (uint32_t rule = RuleIndexes[code[0]]; rule < NextByteRuleCount) {
        const NextByteRule& r = NextByteRules[rule];
        bool matched = (code[1] & r.mask) == r.value;
        return DecodeSettled<1>(code, info, RuleOutcomes[2 * rule + (matched ? 1 : 0)]);
    }
    // 00 not followed by 00 is ADD Eb, Gb.
    if (code[0] == 0x00) return DecodeSettled<1>(code, info, FirstBytes[0x00]);
    return DecodeGeneral(code, info);
}

// DecodeInstruction, inlined into RelocatableLength too, where the compiler
// drops what fills fields that nobody reads.
[[gnu::always_inline]] inline int32_t Decode(const uint8_t* code, InstructionInfo* info) {
    const Opcode& entry = FirstBytes[code[0]];
    if (entry.shape == OpcodeShape::Operands) return DecodeSettled<1>(code, info, entry);
    if (entry.shape == OpcodeShape::Bare) return DecodeBare<1>(code, info, entry);

    // Zero-filled or erased memory rather than code: 00 00 or FF FF. The
    // second byte is the ModRM byte that these opcodes take anyway.
    if ((code[0] == 0x00 || code[0] == 0xFF) && code[1] == code[0]) {
        std::memcpy(info, &RefusedAtOnce, sizeof *info);
        return 0;
    }

    // The two-byte opcodes.
    if (code[0] == 0x0F) {
        const Opcode& second = SecondBytes[code[1]];
        if (second.shape == OpcodeShape::Operands) return DecodeSettled<2>(code, info, second);
        if (second.shape == OpcodeShape::Bare) return DecodeBare<2>(code, info, second);
    }
    return DecodeUnsettled(code, info);
}

}  // namespace

int32_t DecodeInstruction(const void* code, InstructionInfo* info) {
    return Decode(static_cast<const uint8_t*>(code), info);
}

int32_t RelocatableLength(const void* code) {
    InstructionInfo info;
    int32_t length = Decode(static_cast<const uint8_t*>(code), &info);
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
