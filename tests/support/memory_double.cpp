#include "support/memory_double.h"

#include <cstring>

#include "platform/memory.h"

namespace memory_double {
std::vector<ProtectionChange> protectionChanges;
bool protectionSucceeds = true;
bool allocationSucceeds = true;
int liveBlocks = 0;
}  // namespace memory_double

using namespace memory_double;

namespace {
constexpr size_t PoolSlots = 32;
alignas(16) uint8_t pool[PoolSlots][ExecutableSlotSize];
bool used[PoolSlots];
}  // namespace

void memory_double::Reset() {
    protectionChanges.clear();
    protectionSucceeds = true;
    allocationSucceeds = true;
    liveBlocks = 0;
    std::memset(used, 0, sizeof used);
}

bool MakeCodeWritable(void* address, size_t size, uint32_t* previousProtection) {
    if (!protectionSucceeds) return false;
    protectionChanges.push_back({address, size, false, 0});
    *previousProtection = PreviousProtection;
    return true;
}

bool RestoreCodeProtection(void* address, size_t size, uint32_t previousProtection) {
    protectionChanges.push_back({address, size, true, previousProtection});
    return true;
}

void* AllocateExecutable(size_t size) {
    if (!allocationSucceeds || size == 0 || size > ExecutableSlotSize) return nullptr;
    for (size_t slot = 0; slot < PoolSlots; ++slot) {
        if (used[slot]) continue;
        used[slot] = true;
        ++liveBlocks;
        // Filled with INT3 as the Win32 pool does, so stale bytes show.
        std::memset(pool[slot], 0xCC, ExecutableSlotSize);
        return pool[slot];
    }
    return nullptr;
}

void FreeExecutable(void* block) {
    for (size_t slot = 0; slot < PoolSlots; ++slot) {
        if (block == pool[slot] && used[slot]) {
            used[slot] = false;
            --liveBlocks;
            return;
        }
    }
}
