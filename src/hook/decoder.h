#pragma once
// Length decoding of one 32-bit x86 instruction, and the two questions the
// detour writer asks of a function's entry: may this instruction be moved, and
// how many bytes of whole movable instructions cover a patch.
#include <cstdint>

#pragma pack(push, 1)
struct InstructionInfo {
    uint8_t addressSize;        // 4, or 2 after an address-size prefix
    uint8_t operandSize;        // 4, or 2 after an operand-size prefix
    uint32_t length;            // bytes taken by the instruction
    uint32_t flags;             // the prefixes' and the opcode's flag words and the decoder's bits
    uint32_t displacementSize;
    uint32_t immediateSize;
    uint8_t repeatPrefix;       // 0 if none
    uint8_t segmentPrefix;      // 0 if none
    uint8_t opcode;             // the first opcode byte
    uint8_t opcode2;            // the byte behind 0x0F, 0 if none
    uint8_t modrm;              // 0 if none
    uint8_t sib;                // 0 if none
    uint8_t displacement[8];    // as the bytes stand in the instruction
    uint8_t immediate[8];
};
#pragma pack(pop)

// The most bytes one decoded instruction takes (F3 64 F0 81 84 24 with a
// 4-byte displacement and a 4-byte immediate), and so the most that
// DecodeInstruction reads.
constexpr uint32_t LongestInstruction = 14;

// CoveredLength gives up once the instructions it has summed pass this many
// bytes, so it never reads more than CoveredLengthLimit + LongestInstruction.
constexpr int32_t CoveredLengthLimit = 64;

// What the three functions read: DecodeInstruction reads the bytes of the
// instruction it decodes, from code to code + length, and none behind them.
// When it refuses, it reads no further than the byte that decides the
// refusal: the second byte of 00 00 or FF FF, a prefix that repeats a kind
// already taken (or a second unusual one), or the byte behind the escape 0F. RelocatableLength reads what
// DecodeInstruction reads; CoveredLength reads the instructions it sums and
// the one it stops at, so when it returns a sum it has read exactly that
// many bytes. An instruction may end where readable memory ends.

// Fills info and returns the instruction's length, or 0 when the bytes cannot
// be decoded (length and flags are then 0, the other fields hold what was
// decoded before the failure).
int32_t DecodeInstruction(const void* code, InstructionInfo* info);

// The instruction's length when it may be moved to another address, -1 when it
// is a return, a jump, a relative branch or unusual, 0 when it cannot be
// decoded.
int32_t RelocatableLength(const void* code);

// The smallest sum of whole movable instruction lengths from start on that is
// at least needed; 0 when an instruction on the way cannot be moved.
int32_t CoveredLength(const void* start, int32_t needed);
