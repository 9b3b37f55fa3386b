// The opcode table against its source written the other way round: by flag
// word, with the bytes that carry it. A slip in either transcription shows as
// a byte whose word differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hook/opcode_flags.h"

namespace {

// Compares OpcodeFlags with a second listing that is grouped by flag word. ParseBytes expands the
// text of a row into byte values, and ExpectHalf looks each one up in the table and counts it, so
// that a wrong word, a forgotten byte and a byte listed twice all fail. The table has 512 entries:
// one-byte opcodes first, then from 256 on the opcodes behind 0F.
struct ByWord {
    uint32_t word;
    const char* bytes;  // hexadecimal bytes and runs, as "40-43, 45"
};

// F6, F7 and CD are listed without an immediate because its presence or size depends on the byte
// that follows, and the decoder has to add it. Bits 8 to 10 count fixed immediate bytes: C2 has
// 0x200, so 2.
const ByWord FirstHalf[] = {
    {0x00000000, "40-43, 45-4B, 4D-5B, 5D-5F, 90-92, 99, 9B, A4-A7, AA-AC, AE, C9, F8, F9, FC, FD"},
    {0x00000010, "67"},
    {0x00000020, "66"},
    {0x00000040, "F2, F3"},
    {0x00000080, "64"},
    {0x00000100, "04, 0C, 24, 2C, 34, 3C, 6A, A8, B0-B5"},
    {0x00000300, "C8"},
    {0x00001000, "A0-A3"},
    {0x00002000, "05, 0D, 25, 2D, 35, 3D, 68, A9, B8-BB, BD-BF"},
    {0x00004000, "00-03, 08-0B, 11, 13, 19-1B, 20-23, 28-2B, 30-33, 38-3B, 84-8B, 8D, 8F, D0-D3, D8-DF, "
                 "F6, F7, FE, FF"},
    {0x00004100, "6B, 80, 83, C0, C1, C6"},
    {0x00006000, "69, 81, C7"},
    {0x00008000, "06, 07, 0E, 16, 17, 1E, 1F, 27, 2F, 37, 3F, 44, 4C, 5C, 60, 61, 6C-6F, 93-98, 9C-9F, AD, AF, "
                 "CC-CE, D6, D7, EC-EF, F1, F4, F5, FA, FB"},
    {0x00008008, "F0"},
    {0x00008080, "26, 2E, 36, 3E, 65"},
    {0x00008100, "14, 1C, B6, B7, D4, D5, E4-E7"},
    {0x0000A000, "15, 1D, BC"},
    {0x0000A200, "9A, EA"},
    {0x0000C000, "10, 12, 18, 62, 63, 8C, 8E, C4, C5"},
    {0x0000C100, "82"},
    {0x00010000, "0F"},
    {0x00020100, "72-79, 7C-7F, E2, E3"},
    {0x00022000, "E8"},
    {0x00028100, "70, 71, 7A, 7B, E0, E1"},
    {0x00040000, "C3"},
    {0x00040200, "C2"},
    {0x00048000, "CB, CF"},
    {0x00048200, "CA"},
    {0x00060100, "EB"},
    {0x00062000, "E9"},
};

const ByWord SecondHalf[] = {
    {0x00000000, "06, 08-0B, A0-A2, A8-AA, C8-CF"},
    {0x00004000, "00-03, 90-9F, A3, A5, AB, AD, AF-B7, BB-C1"},
    {0x00004100, "A4, AC, BA"},
    {0x00022000, "80-8F"},
    {0xFFFFFFFF, "04, 05, 07, 0C-7F, A6, A7, AE, B8, B9, C2-C7, D0-FF"},
};

// Turns "40-43, 45" into 40, 41, 42, 43, 45. Both ends of a run belong to it, and a single byte is
// a run whose last equals its first.
std::vector<int> ParseBytes(const char* list) {
    std::vector<int> bytes;
    const char* p = list;
    while (*p) {
        char* end = nullptr;
        long first = std::strtol(p, &end, 16);
        long last = first;
        if (*end == '-') last = std::strtol(end + 1, &end, 16);
        for (long b = first; b <= last; ++b) bytes.push_back(static_cast<int>(b));
        p = end;
        while (*p == ',' || *p == ' ') ++p;
    }
    return bytes;
}

template <size_t N>
void ExpectHalf(const ByWord (&rows)[N], int base) {
    int seen[256] = {};
    for (const ByWord& row : rows) {
        for (int b : ParseBytes(row.bytes)) {
            ++seen[b];
            char name[8];
            std::snprintf(name, sizeof name, "%02X", b);
            EXPECT_EQ(OpcodeFlags[base + b], row.word) << "byte " << name;
        }
    }
    // The loop above sees only listed bytes, so without this count an omitted one would pass
    // unnoticed.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(seen[b], 1) << "byte " << b << " listed " << seen[b] << " times";
}

TEST(OpcodeFlags, FirstHalfHoldsEveryByteWithItsWord) { ExpectHalf(FirstHalf, 0); }

TEST(OpcodeFlags, SecondHalfHoldsEveryByteWithItsWord) { ExpectHalf(SecondHalf, 256); }

TEST(OpcodeFlags, InvalidWordOnlyInTheSecondHalf) {
    // A first-half word with all bits set would also carry the prefix bits, and the decoding loop
    // would take that byte for a prefix.
    for (int b = 0; b < 256; ++b) EXPECT_NE(OpcodeFlags[b], FlagInvalid) << b;
}

}  // namespace
