// The length decoder and the window measure over arbitrary bytes. The bytes
// are placed so that they end where a page without access begins: reading one
// byte more than an instruction (or a window) can take is a crash, not a
// silent overread.
//
// Input: the first byte picks the needed count for CoveredLength, the rest is
// the code, repeated to fill the span under test.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "hook/decoder.h"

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

// Copies span bytes of code (repeated when shorter) to end at the guard page.
const uint8_t* Place(const uint8_t* code, size_t size, size_t span) {
    uint8_t* start = GuardPage() - span;
    for (size_t i = 0; i < span; ++i) start[i] = size ? code[i % size] : 0x90;
    return start;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckDecode(const uint8_t* data, size_t size) {
    const uint8_t* code = Place(data, size, LongestInstruction);
    InstructionInfo info;
    int32_t length = DecodeInstruction(code, &info);
    Check(length >= 0 && static_cast<uint32_t>(length) <= LongestInstruction);
    Check(info.length == static_cast<uint32_t>(length));
    Check(info.displacementSize <= 4 && info.immediateSize <= 6);
    if (length == 0) {
        Check(info.flags == 0);
        Check(RelocatableLength(code) == 0);
    } else {
        int32_t relocatable = RelocatableLength(code);
        Check(relocatable == length || relocatable == -1);
    }
}

void CheckCover(int32_t needed, const uint8_t* data, size_t size) {
    // Instructions are only decoded where the sum is below needed and at most
    // CoveredLengthLimit, and each takes at most LongestInstruction bytes.
    size_t span = 0;
    if (needed > 0) {
        int32_t lastStart = needed - 1 < CoveredLengthLimit ? needed - 1 : CoveredLengthLimit;
        span = static_cast<size_t>(lastStart) + LongestInstruction;
    }
    const uint8_t* code = Place(data, size, span);
    int32_t covered = CoveredLength(code, needed);
    if (covered == 0) return;
    Check(covered >= needed && static_cast<size_t>(covered) <= span);
    // The sum is made of whole movable instructions.
    int32_t sum = 0;
    while (sum < covered) {
        int32_t length = RelocatableLength(code + sum);
        Check(length > 0);
        sum += length;
    }
    Check(sum == covered);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int32_t needed = static_cast<int32_t>(data[0] % 96) - 8;
    CheckDecode(data + 1, size - 1);
    CheckCover(needed, data + 1, size - 1);
    return 0;
}
