#pragma once
// The flag word of every one- and two-byte x86 opcode, as the length decoder
// reads them, and the bits that make up a flag word.
#include <cstdint>

// Displacement bytes, found from the ModRM byte while decoding.
constexpr uint32_t FlagDisplacement8 = 0x00000001;
constexpr uint32_t FlagDisplacement16 = 0x00000002;
constexpr uint32_t FlagDisplacement32 = 0x00000004;
// Prefixes.
constexpr uint32_t FlagLockPrefix = 0x00000008;
constexpr uint32_t FlagAddressSizePrefix = 0x00000010;
constexpr uint32_t FlagOperandSizePrefix = 0x00000020;
constexpr uint32_t FlagRepeatPrefix = 0x00000040;
constexpr uint32_t FlagSegmentPrefix = 0x00000080;
// Immediate bytes of a fixed size.
constexpr uint32_t FlagImmediate8 = 0x00000100;
constexpr uint32_t FlagImmediate16 = 0x00000200;
constexpr uint32_t FlagImmediate32 = 0x00000400;
constexpr uint32_t FlagSib = 0x00000800;
// A displacement of the current address size follows the opcode (no ModRM).
constexpr uint32_t FlagAddressSizeDisplacement = 0x00001000;
// An immediate of the current operand size follows.
constexpr uint32_t FlagOperandSizeImmediate = 0x00002000;
constexpr uint32_t FlagModRM = 0x00004000;
// Privileged, obsolete or stack-pointer-changing: never moved into a trampoline.
constexpr uint32_t FlagUnusual = 0x00008000;
constexpr uint32_t FlagEscape = 0x00010000;
// The target is relative to the instruction's own address: never moved.
constexpr uint32_t FlagRelativeBranch = 0x00020000;
// A return or a jump: what stands behind it may be another function's code.
constexpr uint32_t FlagEndsFlow = 0x00040000;

constexpr uint32_t FlagPrefixMask = 0x000000F8;
// Only in the second half: a two-byte opcode that the decoder does not know.
constexpr uint32_t FlagInvalid = 0xFFFFFFFF;

// Words 0 to 255 for the first byte of an instruction, 256 to 511 for the byte
// that follows the escape byte 0x0F.
extern const uint32_t OpcodeFlags[512];
