// The decoder against the plain algorithm it speeds up: a model that clears
// the record, takes prefixes one table look-up at a time, and fills the
// record field by field, as the decoder's own description reads. Every byte
// of the record must match, whatever the decoder's short cuts, also on a
// refusal (the fields decoded before it) and in the bytes behind the operands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "hook/decoder.h"
#include "hook/opcode_flags.h"

namespace {

int32_t ModelRefuse(InstructionInfo* info) {
    info->length = 0;
    info->flags = 0;
    return 0;
}

int32_t ModelDecode(const uint8_t* code, InstructionInfo* info) {
    std::memset(info, 0, sizeof *info);
    info->addressSize = 4;
    info->operandSize = 4;
    if ((code[0] == 0x00 && code[1] == 0x00) || (code[0] == 0xFF && code[1] == 0xFF)) return ModelRefuse(info);

    uint32_t taken = 0;
    uint32_t flags = 0;
    uint8_t byte = code[taken++];
    uint32_t word = OpcodeFlags[byte];
    while (word & FlagPrefixMask) {
        if (word & flags) return ModelRefuse(info);
        flags |= word;
        if (word & FlagAddressSizePrefix) info->addressSize ^= 6;
        else if (word & FlagOperandSizePrefix) info->operandSize ^= 6;
        else if (word & FlagSegmentPrefix) info->segmentPrefix = byte;
        else if (word & FlagRepeatPrefix) info->repeatPrefix = byte;
        byte = code[taken++];
        word = OpcodeFlags[byte];
    }
    info->opcode = byte;
    flags |= word;

    uint8_t next = code[taken];
    uint8_t nextReg = (next >> 3) & 7;
    if (byte == 0x0F) {
        info->opcode2 = code[taken++];
        uint32_t second = OpcodeFlags[256 + info->opcode2];
        if (second == FlagInvalid) return ModelRefuse(info);
        flags |= second;
    } else if (byte == 0xF7 && nextReg == 0) {
        flags |= FlagOperandSizeImmediate;
    } else if (byte == 0xF6 && nextReg == 0) {
        flags |= FlagImmediate8;
    } else if (byte == 0xCD) {
        flags |= next == 0x20 ? FlagImmediate32 : FlagImmediate8;
    }

    if (flags & FlagModRM) {
        uint8_t modrm = info->modrm = code[taken++];
        uint8_t mod = modrm >> 6;
        uint8_t rm = modrm & 7;
        if (((modrm >> 3) & 7) == 4 && byte == 0xFF) flags |= FlagEndsFlow;
        if (mod != 3 && info->addressSize == 4) {
            if (rm == 4) {
                info->sib = code[taken++];
                flags |= FlagSib;
                rm = info->sib & 7;
            }
            if (mod == 1) flags |= FlagDisplacement8;
            else if (mod == 2 || (mod == 0 && rm == 5)) flags |= FlagDisplacement32;
        } else if (mod != 3) {
            if (mod == 1) flags |= FlagDisplacement8;
            else if (mod == 2 || (mod == 0 && rm == 6)) flags |= FlagDisplacement16;
        }
    }

    info->flags = flags;
    info->displacementSize = (flags & 7) + ((flags & FlagAddressSizeDisplacement) ? info->addressSize : 0);
    info->immediateSize = ((flags >> 8) & 7) + ((flags & FlagOperandSizeImmediate) ? info->operandSize : 0);
    for (uint32_t i = 0; i < info->displacementSize; ++i) info->displacement[i] = code[taken++];
    for (uint32_t i = 0; i < info->immediateSize; ++i) info->immediate[i] = code[taken++];
    info->length = taken;
    return static_cast<int32_t>(taken);
}

std::string Hex(const uint8_t* bytes, size_t count) {
    std::string text;
    char byte[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(byte, sizeof byte, "%02X ", bytes[i]);
        text += byte;
    }
    return text;
}

// Decodes code with the decoder (into a record full of stale bytes, so that
// a field it leaves unwritten shows) and with the model; true when both agree
// in the result and in every byte of the record.
::testing::AssertionResult SameAsModel(const uint8_t* code) {
    InstructionInfo expected;
    int32_t expectedLength = ModelDecode(code, &expected);
    InstructionInfo actual;
    std::memset(&actual, 0xA5, sizeof actual);
    int32_t actualLength = DecodeInstruction(code, &actual);
    if (actualLength == expectedLength && std::memcmp(&actual, &expected, sizeof actual) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "code " << Hex(code, 16) << "\n  decoder " << actualLength << ": "
           << Hex(reinterpret_cast<const uint8_t*>(&actual), sizeof actual) << "\n  model   " << expectedLength
           << ": " << Hex(reinterpret_cast<const uint8_t*>(&expected), sizeof expected);
}

// Prefix runs: none, each kind, the pairs that change the sizes, and the runs
// that must be refused (a kind twice, two unusual prefixes).
const std::vector<std::vector<uint8_t>> PrefixRuns = {
    {},           {0x66},       {0x67},       {0x66, 0x67}, {0xF3},       {0xF2},
    {0x64},       {0xF0},       {0x2E},       {0x64, 0xF0}, {0xF3, 0x66}, {0x67, 0xF2, 0x64},
    {0x66, 0x66}, {0xF2, 0xF3}, {0x2E, 0x64}, {0xF0, 0x2E},
};

// Every opcode (one- and two-byte) behind every prefix run, with every ModRM
// byte and every SIB base, followed by distinct bytes so that a displacement
// or an immediate taken from the wrong place shows.
TEST(DecodeInstruction, MatchesThePlainAlgorithmOnEveryOpcodeAndModRM) {
    uint8_t code[32];
    for (const auto& prefixes : PrefixRuns) {
        for (int opcode = 0; opcode < 512; ++opcode) {
            size_t at = prefixes.size();
            std::memcpy(code, prefixes.data(), at);
            if (opcode >= 256) code[at++] = 0x0F;
            code[at++] = static_cast<uint8_t>(opcode);
            for (size_t i = at + 2; i < sizeof code; ++i) code[i] = static_cast<uint8_t>(0x11 * (i - at - 1));
            for (int modrm = 0; modrm < 256; ++modrm) {
                code[at] = static_cast<uint8_t>(modrm);
                for (int base = 0; base < 8; ++base) {
                    code[at + 1] = static_cast<uint8_t>(0xE8 | base);
                    ASSERT_TRUE(SameAsModel(code));
                }
            }
        }
    }
}

// Random bytes, weighted towards prefix bytes and the escape, for runs of
// prefixes the list above does not hold.
TEST(DecodeInstruction, MatchesThePlainAlgorithmOnRandomBytes) {
    const uint8_t Frequent[] = {0x66, 0x67, 0xF2, 0xF3, 0xF0, 0x64, 0x2E, 0x0F, 0x00, 0xFF, 0xF6, 0xF7, 0xCD, 0x20};
    std::mt19937 random(20241218);
    uint8_t code[32];
    for (int round = 0; round < 1000000; ++round) {
        for (uint8_t& byte : code) {
            uint32_t draw = random();
            byte = (draw & 3) == 0 ? Frequent[(draw >> 8) % sizeof Frequent] : static_cast<uint8_t>(draw >> 16);
        }
        ASSERT_TRUE(SameAsModel(code));
    }
}

}  // namespace
