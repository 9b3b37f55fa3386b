#include "hosted/support/code_bytes.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr uint8_t kNearJump = 0xE9;
constexpr uint32_t kNearJumpSize = 5;

}  // namespace

void WriteWord(void* at, uint32_t word) { std::memcpy(at, &word, sizeof word); }

void WriteCode(void* at, const void* code, size_t size) {
    DWORD previous = 0;
    VirtualProtect(at, size, PAGE_EXECUTE_READWRITE, &previous);
    std::memcpy(at, code, size);
    FlushInstructionCache(GetCurrentProcess(), at, size);
}

void* JumpTarget(const void* entry) {
    const uint8_t* bytes = static_cast<const uint8_t*>(entry);
    if (bytes[0] != kNearJump) return nullptr;
    int32_t offset;
    std::memcpy(&offset, bytes + 1, sizeof offset);
    return const_cast<uint8_t*>(bytes) + kNearJumpSize + offset;
}

bool EntryBytes::operator==(const EntryBytes& other) const {
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

EntryBytes ReadEntry(const void* entry) {
    EntryBytes read;
    std::memcpy(read.bytes, entry, sizeof read.bytes);
    return read;
}

void WriteEntry(void* entry, const EntryBytes& bytes) { WriteCode(entry, bytes.bytes, sizeof bytes.bytes); }
