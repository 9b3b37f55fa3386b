// One pass over the bytes of an instruction: prefixes, opcode, ModRM and SIB,
// displacement, immediate, one table look-up per prefix and opcode byte.
#include "hook/decoder.h"

#include <cstring>

#include "hook/opcode_flags.h"

namespace {

// Bits that make an instruction stay where it is.
constexpr uint32_t FlagsNeverMoved = FlagEndsFlow | FlagRelativeBranch | FlagUnusual;

uint8_t RegField(uint8_t modrm) { return (modrm >> 3) & 7; }

int32_t Refuse(InstructionInfo* info) {
    info->length = 0;
    info->flags = 0;
    return 0;
}

// Adds the displacement that the ModRM byte (and the SIB byte behind it) call
// for; returns the number of bytes taken.
uint32_t TakeModRM(const uint8_t* code, InstructionInfo* info, uint32_t* flags) {
    uint32_t taken = 0;
    uint8_t modrm = code[taken++];
    info->modrm = modrm;
    // An indirect jump ends the function's flow as a direct one does.
    if (RegField(modrm) == 4 && info->opcode == 0xFF) *flags |= FlagEndsFlow;
    uint8_t mod = modrm >> 6;
    uint8_t rm = modrm & 7;
    if (mod == 3) return taken;
    if (info->addressSize == 4) {
        if (rm == 4) {
            info->sib = code[taken++];
            *flags |= FlagSib;
            rm = info->sib & 7;
        }
        if (mod == 1) *flags |= FlagDisplacement8;
        else if (mod == 2 || rm == 5) *flags |= FlagDisplacement32;
    } else {
        if (mod == 1) *flags |= FlagDisplacement8;
        else if (mod == 2 || rm == 6) *flags |= FlagDisplacement16;
    }
    return taken;
}

}  // namespace

int32_t DecodeInstruction(const void* address, InstructionInfo* info) {
    const uint8_t* code = static_cast<const uint8_t*>(address);

    // 1. A fresh record.
    std::memset(info, 0, sizeof *info);
    info->addressSize = 4;
    info->operandSize = 4;

    // 2. Zero-filled or erased memory rather than code. The second byte is
    // only looked at when the first would take a ModRM byte anyway.
    if ((code[0] == 0x00 && code[1] == 0x00) || (code[0] == 0xFF && code[1] == 0xFF)) return Refuse(info);

    // 3. Prefixes, each kind at most once: a repeated kind, or two of the
    // unusual ones, is not something a compiler emits.
    uint32_t taken = 0;
    uint32_t flags = 0;
    uint8_t byte = code[taken++];
    uint32_t word = OpcodeFlags[byte];
    while (word & FlagPrefixMask) {
        if (word & flags) return Refuse(info);
        flags |= word;
        if (word & FlagAddressSizePrefix) info->addressSize ^= 6;
        else if (word & FlagOperandSizePrefix) info->operandSize ^= 6;
        else if (word & FlagSegmentPrefix) info->segmentPrefix = byte;
        else if (word & FlagRepeatPrefix) info->repeatPrefix = byte;
        byte = code[taken++];
        word = OpcodeFlags[byte];
    }

    // 4. The opcode.
    info->opcode = byte;
    flags |= word;

    // 5. Opcodes whose operands depend on the byte that follows.
    switch (byte) {
    case 0x0F: {
        uint8_t second = code[taken++];
        info->opcode2 = second;
        uint32_t secondWord = OpcodeFlags[256 + second];
        if (secondWord == FlagInvalid) return Refuse(info);
        flags |= secondWord;
        break;
    }
    case 0xF7:  // TEST Ev, Iz is the one form of group 3 with an immediate
        if (RegField(code[taken]) == 0) flags |= FlagOperandSizeImmediate;
        break;
    case 0xF6:  // TEST Eb, Ib likewise
        if (RegField(code[taken]) == 0) flags |= FlagImmediate8;
        break;
    case 0xCD:  // INT 20 carries a 4-byte service number, its 0x20 included
        flags |= code[taken] == 0x20 ? FlagImmediate32 : FlagImmediate8;
        break;
    default:
        break;
    }

    // 6. ModRM and SIB.
    if (flags & FlagModRM) taken += TakeModRM(code + taken, info, &flags);

    // 7. Sizes of the displacement and the immediate.
    info->flags = flags;
    info->displacementSize = (flags & 7) + ((flags & FlagAddressSizeDisplacement) ? info->addressSize : 0);
    info->immediateSize = ((flags >> 8) & 7) + ((flags & FlagOperandSizeImmediate) ? info->operandSize : 0);

    // 8. Their bytes.
    std::memcpy(info->displacement, code + taken, info->displacementSize);
    taken += info->displacementSize;
    std::memcpy(info->immediate, code + taken, info->immediateSize);
    taken += info->immediateSize;

    // 9.
    info->length = taken;
    return static_cast<int32_t>(taken);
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
