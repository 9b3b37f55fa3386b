/*
 * Stands in for code memory: protection changes are only recorded, never applied, and pages come
 * from a fixed array whose used flags and livePages change together. Reset restores the settings
 * and clears the records but leaves pages handed out.
 */
#include "support/memory_double.h"

#include <cstring>

#include "platform/memory.h"

namespace memory_double {
std::vector<ProtectionChange> protectionChanges;
bool protectionSucceeds = true;
bool allocationSucceeds = true;
int livePages = 0;
std::vector<Range> unmapped;
int mappedQueries = 0;
}  // namespace memory_double

using namespace memory_double;

namespace {
alignas(CodePageSize) uint8_t pages[PageCount][CodePageSize];
bool used[PageCount];
}  // namespace

void memory_double::Reset() {
    protectionChanges.clear();
    protectionSucceeds = true;
    allocationSucceeds = true;
    unmapped.clear();
    mappedQueries = 0;
}

bool CodeIsMapped(const void* address, size_t size) {
    ++mappedQueries;
    const uint8_t* start = static_cast<const uint8_t*>(address);
    for (const Range& range : unmapped) {
        const uint8_t* gone = static_cast<const uint8_t*>(range.address);
        // Two half-open ranges overlap when each starts before the other ends; ranges that merely
        // touch do not count.
        if (start < gone + range.size && gone < start + size) return false;
    }
    return true;
}

bool MakeCodeWritable(void* address, size_t size, uint32_t* previousProtection) {
    if (!protectionSucceeds) return false;
    protectionChanges.push_back({address, size, false, 0});
    *previousProtection = PreviousProtection;
    return true;
}

bool RestoreCodeProtection(void* address, size_t size, uint32_t previousProtection) {
    // Recorded and successful even when protectionSucceeds is false, which governs
    // MakeCodeWritable alone.
    protectionChanges.push_back({address, size, true, previousProtection});
    return true;
}

void* AllocateCodePage() {
    if (!allocationSucceeds) return nullptr;
    for (size_t page = 0; page < PageCount; ++page) {
        // The lowest free page is taken first, so a page just given back may be handed out again
        // at once.
        if (used[page]) continue;
        used[page] = true;
        ++livePages;
        // Stale bytes of an earlier test must show, as fresh system pages
        // would not hold them.
        std::memset(pages[page], 0xA5, CodePageSize);
        return pages[page];
    }
    return nullptr;
}

// Expects the start of a page. Null, a foreign pointer or a page already given back matches
// nothing, so livePages is not lowered twice.
void FreeCodePage(void* page) {
    for (size_t i = 0; i < PageCount; ++i) {
        if (page == pages[i] && used[i]) {
            used[i] = false;
            --livePages;
            return;
        }
    }
}
