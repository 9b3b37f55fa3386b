// The length decoder over single instructions, and the window measure built
// on it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hook/decoder.h"
#include "hook/opcode_flags.h"

namespace {

// The bytes of "8B 44 24 04", followed by INT3 filler so that the decoder
// always has bytes to look at.
std::vector<uint8_t> Code(const char* hex) {
    std::vector<uint8_t> bytes;
    for (const char* p = hex; *p;) {
        char* end = nullptr;
        bytes.push_back(static_cast<uint8_t>(std::strtoul(p, &end, 16)));
        p = end;
        while (*p == ' ') ++p;
    }
    bytes.resize(bytes.size() + 16, 0xCC);
    return bytes;
}

struct LengthCase {
    const char* code;
    int32_t length;       // DecodeInstruction
    int32_t relocatable;  // RelocatableLength
};

const LengthCase LengthCases[] = {
    // Function entries as compilers write them.
    {"55", 1, 1},                                   // push ebp
    {"8B FF", 2, 2},                                // mov edi, edi
    {"8B EC", 2, 2},                                // mov ebp, esp
    {"83 EC 10", 3, 3},                             // sub esp, 16
    {"8B 44 24 04", 4, 4},                          // mov eax, [esp+4]: SIB and disp8
    {"8B 05 78 56 34 12", 6, 6},                    // mov eax, [addr]
    {"81 EC 00 01 00 00", 6, 6},                    // sub esp, 256
    {"6A FF", 2, 2},                                // push -1
    {"68 78 56 34 12", 5, 5},                       // push imm32
    {"C8 10 00 00", 4, 4},                          // enter 16, 0
    {"66 C7 44 24 08 34 12", 7, 7},                 // mov word [esp+8], 0x1234
    {"F3 A5", 2, 2},                                // rep movsd
    {"8B C1", 2, 2},                                // mov eax, ecx: no memory operand
    {"8B 85 F8 FF FF FF", 6, 6},                    // mov eax, [ebp-8] with disp32
    {"8B 04 24", 3, 3},                             // mov eax, [esp]
    {"8B 04 25 78 56 34 12", 7, 7},                 // SIB without base: disp32
    {"FF 15 78 56 34 12", 6, 6},                    // call [addr]: absolute, movable
    // Address and operand sizes.
    {"A1 78 56 34 12", 5, 5},                       // mov eax, [moffs32]
    {"67 A1 34 12", 4, 4},                          // mov eax, [moffs16]
    {"66 A1 78 56 34 12", 6, 6},                    // operand size leaves moffs alone
    {"66 B8 34 12", 4, 4},                          // mov ax, imm16
    {"67 8B 46 08", 4, 4},                          // mov eax, [bp+8]
    {"67 8B 06 34 12", 5, 5},                       // mov eax, [disp16]
    {"67 8B 86 34 12", 5, 5},                       // mov eax, [bp+disp16]
    // Group 3: only TEST takes an immediate.
    {"F7 C1 78 56 34 12", 6, 6},                    // test ecx, imm32
    {"F7 D8", 2, 2},                                // neg eax
    {"F6 C1 05", 3, 3},                             // test cl, 5
    {"F6 D8", 2, 2},                                // neg al
    // Two-byte opcodes.
    {"0F B6 C0", 3, 3},                             // movzx eax, al
    {"0F C8", 2, 2}, {"0F CB", 2, 2}, {"0F CF", 2, 2},  // bswap
    {"0F BA E0 05", 4, 4},                          // bt eax, 5
    {"0F 40 C1", 0, 0},                             // cmovo: not decoded
    {"0F 05", 0, 0},                                // syscall
    {"0F FF", 0, 0},
    // Segments: FS is how the thread block is read; the others are unusual.
    {"64 A1 18 00 00 00", 6, 6},                    // mov eax, fs:[0x18]
    {"64 8B 0D 00 00 00 00", 7, 7},                 // mov ecx, fs:[0]
    {"2E A1 18 00 00 00", 6, -1},
    {"2E 64 A1 18 00 00 00", 0, 0},                 // two segment prefixes
    {"F0 0F B1 0A", 4, -1},                         // lock cmpxchg [edx], ecx
    // Flow of control: decoded, never moved.
    {"E8 00 00 00 00", 5, -1},                      // call rel32
    {"E9 00 00 00 00", 5, -1},                      // jmp rel32
    {"0F 84 00 00 00 00", 6, -1},                   // je rel32
    {"66 0F 84 34 12", 5, -1},                      // je rel16
    {"EB FE", 2, -1},                               // jmp short
    {"74 05", 2, -1}, {"7F 05", 2, -1}, {"70 05", 2, -1}, {"E3 05", 2, -1},
    {"C3", 1, -1},                                  // ret
    {"C2 08 00", 3, -1},                            // ret 8
    {"CB", 1, -1},                                  // retf
    {"FF 25 78 56 34 12", 6, -1},                   // jmp [addr]
    {"FF E0", 2, -1},                               // jmp eax
    {"FF 24 85 78 56 34 12", 7, -1},                // jmp [eax*4+table]
    {"9A 78 56 34 12 08 00", 7, -1},                // call far ptr16:32
    {"CC", 1, -1},                                  // int3
    {"CD 21", 2, -1},                               // int 21h
    {"CD 20 01 00 01 00", 5, -1},                   // int 20h with its service number
    // Not code.
    {"66 66 90", 0, 0},                             // the same prefix twice
    {"F0 2E 90", 0, 0},                             // two unusual prefixes
    {"00 00", 0, 0},
    {"FF FF", 0, 0},
};

TEST(DecodeInstruction, LengthsAndRefusals) {
    for (const LengthCase& c : LengthCases) {
        std::vector<uint8_t> code = Code(c.code);
        InstructionInfo info;
        EXPECT_EQ(DecodeInstruction(code.data(), &info), c.length) << c.code;
        EXPECT_EQ(info.length, static_cast<uint32_t>(c.length)) << c.code;
        if (c.length == 0) {
            EXPECT_EQ(info.flags, 0u) << c.code;
        }
        EXPECT_EQ(RelocatableLength(code.data()), c.relocatable) << c.code;
    }
}

// Two pages, the second without access: bytes placed at the end of the
// first are followed by memory that faults when read.
class PageEnd {
public:
    PageEnd() {
        void* area = mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED) return;
        area_ = static_cast<uint8_t*>(area);
        if (mprotect(area_ + size_, size_, PROT_NONE) != 0) {
            munmap(area_, 2 * size_);
            area_ = nullptr;
        }
    }
    ~PageEnd() {
        if (area_) munmap(area_, 2 * size_);
    }
    bool ready() const { return area_ != nullptr; }
    // Copies count bytes so that the last of them is the page's last byte.
    const uint8_t* Place(const uint8_t* bytes, size_t count) {
        uint8_t* start = area_ + size_ - count;
        std::memcpy(start, bytes, count);
        return start;
    }

private:
    const size_t size_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    uint8_t* area_ = nullptr;
};

// Short instructions and refusals whose bytes end where readable memory ends:
// the decoder reads the instruction and no byte behind it (a read behind it
// is a crash), and fills the record as it does with bytes behind.
TEST(DecodeInstruction, ReadsNothingPastTheInstruction) {
    const char* const Instructions[] = {
        "C3", "55", "CC", "90", "0F C8", "8B FF", "8B EC", "6A FF", "74 05", "F7 D8", "FF E0", "8B 00",
        "8B 45 08", "83 EC 10", "8B 04 24", "C2 08 00", "F6 C1 05", "CD 21", "0F B6 C0", "66 8B C0",
        "8B 44 24 04", "8B 04 25 78 56 34 12", "C7 45 F8 01 00 00 00", "81 EC 00 01 00 00", "E8 00 00 00 00",
        "C8 10 00 00", "A1 78 56 34 12", "64 A1 18 00 00 00", "67 8B 46 08", "66 C7 44 24 08 34 12",
        "9A 78 56 34 12 08 00", "CD 20 01 00 01",
        // Refused at their last byte.
        "00 00", "FF FF", "66 66", "F0 2E", "0F 40", "66 0F FF"};
    PageEnd page;
    ASSERT_TRUE(page.ready());
    for (const char* hex : Instructions) {
        std::vector<uint8_t> padded = Code(hex);
        const size_t size = padded.size() - 16;
        InstructionInfo expected;
        int32_t expectedLength = DecodeInstruction(padded.data(), &expected);
        ASSERT_TRUE(expectedLength == 0 || static_cast<size_t>(expectedLength) == size) << hex;

        const uint8_t* code = page.Place(padded.data(), size);
        InstructionInfo info;
        EXPECT_EQ(DecodeInstruction(code, &info), expectedLength) << hex;
        EXPECT_EQ(0, std::memcmp(&info, &expected, sizeof info)) << hex;
        EXPECT_EQ(RelocatableLength(code), RelocatableLength(padded.data())) << hex;
    }

    // The window measure reads the instructions it sums and the one it stops at.
    std::vector<uint8_t> entry = Code("55 8B EC 83 EC 10");
    EXPECT_EQ(CoveredLength(page.Place(entry.data(), 6), 5), 6);
    std::vector<uint8_t> leaf = Code("55 8B EC 5D C3");
    EXPECT_EQ(CoveredLength(page.Place(leaf.data(), 5), 5), 0);
}

TEST(DecodeInstruction, FillsEveryFieldOfAPrefixedStore) {
    std::vector<uint8_t> code = Code("66 C7 44 24 08 34 12");
    InstructionInfo info;
    ASSERT_EQ(DecodeInstruction(code.data(), &info), 7);
    EXPECT_EQ(info.addressSize, 4);
    EXPECT_EQ(info.operandSize, 2);
    EXPECT_EQ(info.length, 7u);
    EXPECT_EQ(info.flags, 0x00006821u);
    EXPECT_EQ(info.displacementSize, 1u);
    EXPECT_EQ(info.immediateSize, 2u);
    EXPECT_EQ(info.repeatPrefix, 0);
    EXPECT_EQ(info.segmentPrefix, 0);
    EXPECT_EQ(info.opcode, 0xC7);
    EXPECT_EQ(info.opcode2, 0);
    EXPECT_EQ(info.modrm, 0x44);
    EXPECT_EQ(info.sib, 0x24);
    EXPECT_EQ(info.displacement[0], 0x08);
    EXPECT_EQ(info.immediate[0], 0x34);
    EXPECT_EQ(info.immediate[1], 0x12);
}

TEST(DecodeInstruction, RecordsPrefixesOpcodesAndOperandBytes) {
    InstructionInfo info;
    std::vector<uint8_t> rep = Code("F3 A5");
    ASSERT_EQ(DecodeInstruction(rep.data(), &info), 2);
    EXPECT_EQ(info.repeatPrefix, 0xF3);
    EXPECT_EQ(info.flags, FlagRepeatPrefix);

    std::vector<uint8_t> fs = Code("64 A1 18 00 00 00");
    ASSERT_EQ(DecodeInstruction(fs.data(), &info), 6);
    EXPECT_EQ(info.segmentPrefix, 0x64);
    EXPECT_EQ(info.displacementSize, 4u);
    EXPECT_EQ(0, std::memcmp(info.displacement, "\x18\x00\x00\x00", 4));

    std::vector<uint8_t> movzx = Code("0F B6 C0");
    ASSERT_EQ(DecodeInstruction(movzx.data(), &info), 3);
    EXPECT_EQ(info.opcode, 0x0F);
    EXPECT_EQ(info.opcode2, 0xB6);
    EXPECT_EQ(info.modrm, 0xC0);
    EXPECT_EQ(info.flags, FlagEscape | FlagModRM);

    std::vector<uint8_t> far = Code("9A 78 56 34 12 08 00");
    ASSERT_EQ(DecodeInstruction(far.data(), &info), 7);
    EXPECT_EQ(info.immediateSize, 6u);
    EXPECT_EQ(0, std::memcmp(info.immediate, "\x78\x56\x34\x12\x08\x00", 6));

    std::vector<uint8_t> service = Code("CD 20 01 00 01 00");
    ASSERT_EQ(DecodeInstruction(service.data(), &info), 5);
    EXPECT_EQ(0, std::memcmp(info.immediate, "\x20\x01\x00\x01", 4));
}

TEST(DecodeInstruction, FailureKeepsWhatWasDecodedBeforeIt) {
    InstructionInfo info;
    std::vector<uint8_t> twice = Code("66 66 90");
    ASSERT_EQ(DecodeInstruction(twice.data(), &info), 0);
    EXPECT_EQ(info.operandSize, 2);  // the first prefix was applied
    EXPECT_EQ(info.length, 0u);
    EXPECT_EQ(info.flags, 0u);

    std::vector<uint8_t> cmov = Code("0F 40 C1");
    ASSERT_EQ(DecodeInstruction(cmov.data(), &info), 0);
    EXPECT_EQ(info.opcode, 0x0F);
    EXPECT_EQ(info.opcode2, 0x40);
    EXPECT_EQ(info.flags, 0u);
}

// Every prefix combination the decoder accepts, every opcode, and every kind
// of ModRM and SIB: no instruction is longer than LongestInstruction, the
// longest reaches it, and the operand arrays never overflow.
TEST(DecodeInstruction, NoInstructionIsLongerThanTheLongest) {
    const std::vector<std::vector<uint8_t>> prefixSets = [] {
        std::vector<std::vector<uint8_t>> sets;
        const std::vector<std::vector<uint8_t>> segments = {{}, {0x64}, {0xF0}, {0x64, 0xF0}, {0x2E}};
        for (int mask = 0; mask < 8; ++mask) {
            for (const auto& segment : segments) {
                std::vector<uint8_t> set;
                if (mask & 1) set.push_back(0x67);
                if (mask & 2) set.push_back(0x66);
                if (mask & 4) set.push_back(0xF3);
                set.insert(set.end(), segment.begin(), segment.end());
                sets.push_back(set);
            }
        }
        return sets;
    }();
    uint32_t longest = 0;
    uint8_t code[32];
    for (const auto& prefixes : prefixSets) {
        for (int opcode = 0; opcode < 512; ++opcode) {
            size_t at = prefixes.size();
            std::memcpy(code, prefixes.data(), at);
            if (opcode >= 256) code[at++] = 0x0F;
            code[at++] = static_cast<uint8_t>(opcode);
            for (int mod = 0; mod < 4; ++mod) {
                for (int reg : {0, 4}) {
                    for (int rm = 0; rm < 8; ++rm) {
                        code[at] = static_cast<uint8_t>(mod << 6 | reg << 3 | rm);
                        for (int base = 0; base < 8; ++base) {
                            code[at + 1] = static_cast<uint8_t>(base);
                            std::memset(code + at + 2, 0x20, sizeof code - at - 2);
                            InstructionInfo info;
                            uint32_t length = static_cast<uint32_t>(DecodeInstruction(code, &info));
                            ASSERT_LE(length, LongestInstruction) << "opcode " << opcode;
                            ASSERT_LE(info.displacementSize, 4u);
                            ASSERT_LE(info.immediateSize, 6u);
                            if (length > longest) longest = length;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(longest, LongestInstruction);
}

struct CoverCase {
    const char* code;
    int32_t needed;
    int32_t covered;
};

const CoverCase CoverCases[] = {
    {"8B FF 55 8B EC 8B 45 08", 5, 5},              // hot-patch entry: exactly the jump
    {"55 8B EC 83 EC 10", 5, 6},                    // the sub reaches past the jump
    {"55 8B EC 83 EC 10 8B 45 08", 7, 9},
    {"64 A1 18 00 00 00 C3", 5, 6},
    {"55 8B EC 83 EC 10", 0, 0},
    {"55 8B EC 83 EC 10", -3, 0},
    {"55 8B EC 5D C3", 5, 0},                       // the return stands inside the window
    {"55 8B EC 5D C3", 4, 4},                       // ... and just outside it
    {"E9 00 00 00 00", 5, 0},
    {"55 E8 00 00 00 00", 5, 0},                    // a relative call after the push
    {"55 0F 40 C1 90 90", 5, 0},                    // undecodable on the way
};

TEST(CoveredLength, SumsWholeMovableInstructions) {
    for (const CoverCase& c : CoverCases) {
        std::vector<uint8_t> code = Code(c.code);
        EXPECT_EQ(CoveredLength(code.data(), c.needed), c.covered) << c.code << " for " << c.needed;
    }
}

TEST(CoveredLength, GivesUpPastSixtyFourBytes) {
    std::vector<uint8_t> nops(96, 0x90);
    EXPECT_EQ(CoveredLength(nops.data(), 65), 65);  // the last step starts at 64
    EXPECT_EQ(CoveredLength(nops.data(), 66), 0);
}

}  // namespace
