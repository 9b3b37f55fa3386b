// The length decoder and the window measure over arbitrary bytes. The code is
// placed so that its last byte is the last readable one, in front of a page
// without access: reading one byte behind the code is a crash, not a silent
// overread. Each instruction and each window is first decoded from a copy
// with bytes behind it, which tells how far it reaches; where that lies
// within the code, decoding in place must read nothing more and give the
// same record.
//
// Input: the first byte picks the needed count for CoveredLength, the rest is
// the code.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hook/decoder.h"
#include "hook/opcode_flags.h"

namespace {

constexpr size_t PageSize = 4096;

// The first byte of the page that must never be read.
uint8_t* GuardPage() {
    static uint8_t* guard = [] {
        void* area = mmap(nullptr, 2 * PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED) std::abort();
        uint8_t* bytes = static_cast<uint8_t*>(area);
        if (mprotect(bytes + PageSize, PageSize, PROT_NONE) != 0) std::abort();
        return bytes + PageSize;
    }();
    return guard;
}

// Copies the code to end where the guard page begins.
const uint8_t* PlaceAtPageEnd(const uint8_t* code, size_t size) {
    uint8_t* start = GuardPage() - size;
    std::memcpy(start, code, size);
    return start;
}

// The code followed by the code again, as often as the longest window the
// measure may look at needs.
std::vector<uint8_t> WithBytesBehind(const uint8_t* code, size_t size) {
    std::vector<uint8_t> padded(size + CoveredLengthLimit + 2 * LongestInstruction);
    for (size_t i = 0; i < padded.size(); ++i) padded[i] = size ? code[i < size ? i : (i - size) % size] : 0x90;
    return padded;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

// How far a refusal may read, as decoder.h states it: up to a prefix that
// shares a bit with those before it, or one byte behind the first byte that
// is no prefix (the second of 00 00 or FF FF, or the byte behind 0F).
size_t RefusalReach(const uint8_t* code) {
    uint32_t taken = 0;
    for (size_t at = 0;; ++at) {
        uint32_t word = OpcodeFlags[code[at]];
        if (!(word & FlagPrefixMask)) return at + 2;
        if (word & taken) return at + 1;
        taken |= word;
    }
}

// How far decoding the instruction at code reads.
size_t DecodeReach(const uint8_t* code) {
    InstructionInfo info;
    int32_t length = DecodeInstruction(code, &info);
    return length > 0 ? static_cast<size_t>(length) : RefusalReach(code);
}

void CheckDecode(const uint8_t* padded, const uint8_t* placed, size_t size) {
    InstructionInfo info;
    int32_t length = DecodeInstruction(padded, &info);
    Check(length >= 0 && static_cast<uint32_t>(length) <= LongestInstruction);
    Check(info.length == static_cast<uint32_t>(length));
    Check(info.displacementSize <= 4 && info.immediateSize <= 6);
    int32_t relocatable = RelocatableLength(padded);
    if (length == 0) {
        Check(info.flags == 0);
        Check(relocatable == 0);
    } else {
        Check(relocatable == length || relocatable == -1);
    }

    // In place, when the instruction lies within the code.
    if (DecodeReach(padded) > size) return;
    InstructionInfo inPlace;
    Check(DecodeInstruction(placed, &inPlace) == length);
    Check(std::memcmp(&inPlace, &info, sizeof info) == 0);
    Check(RelocatableLength(placed) == relocatable);
}

// How far CoveredLength reads: the instructions it sums and the one it stops
// at; nothing once the sum has passed the limit.
size_t CoverReach(const uint8_t* code, int32_t needed) {
    int32_t sum = 0;
    while (sum < needed) {
        if (sum > CoveredLengthLimit) return static_cast<size_t>(sum);
        int32_t length = RelocatableLength(code + sum);
        if (length <= 0) return static_cast<size_t>(sum) + DecodeReach(code + sum);
        sum += length;
    }
    return static_cast<size_t>(sum);
}

void CheckCover(int32_t needed, const uint8_t* padded, const uint8_t* placed, size_t size) {
    int32_t covered = CoveredLength(padded, needed);
    if (covered != 0) {
        Check(covered >= needed && covered <= CoveredLengthLimit + static_cast<int32_t>(LongestInstruction));
        // The sum is made of whole movable instructions.
        int32_t sum = 0;
        while (sum < covered) {
            int32_t length = RelocatableLength(padded + sum);
            Check(length > 0);
            sum += length;
        }
        Check(sum == covered);
    }
    if (CoverReach(padded, needed) <= size) Check(CoveredLength(placed, needed) == covered);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size - 1 > PageSize) return 0;
    int32_t needed = static_cast<int32_t>(data[0] % 96) - 8;
    const uint8_t* code = data + 1;
    size_t codeSize = size - 1;
    std::vector<uint8_t> padded = WithBytesBehind(code, codeSize);
    const uint8_t* placed = PlaceAtPageEnd(code, codeSize);

    // Every instruction start in the code, so that whichever instruction the
    // code ends with is decoded right at the end of readable memory.
    size_t starts = codeSize ? codeSize : 1;
    for (size_t at = 0; at < starts; ++at) CheckDecode(padded.data() + at, placed + at, codeSize - at);
    CheckCover(needed, padded.data(), placed, codeSize);
    return 0;
}
