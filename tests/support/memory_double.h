#pragma once
// The test double of the platform's code memory. Protection changes are
// recorded and can be refused; code pages come from a static area of the
// test program itself, so that they lie within 2 GB of the test's code
// buffers and the 32-bit jump offsets between them are exact.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace memory_double {

struct ProtectionChange {
    const void* address;
    size_t size;
    bool restore;                 // false: made writable; true: protection given back
    uint32_t previousProtection;  // for a restore, the word it was given
};

// Every change asked for since the last Reset, in order.
extern std::vector<ProtectionChange> protectionChanges;
// When false, MakeCodeWritable refuses and records nothing.
extern bool protectionSucceeds;
// When false, AllocateCodePage returns null.
extern bool allocationSucceeds;
// Pages handed out and not yet given back.
extern int livePages;

// Memory that CodeIsMapped reports as no longer mapped (a module unloaded
// since); everything else is mapped. Every query is counted.
struct Range {
    const void* address;
    size_t size;
};
extern std::vector<Range> unmapped;
extern int mappedQueries;

// The word MakeCodeWritable reports as the previous protection.
constexpr uint32_t PreviousProtection = 0x20;
// How many pages the double has.
constexpr size_t PageCount = 8;

// Clears the record and the unmapped ranges; protection and allocation succeed. Pages still handed
// out stay so: the trampoline pool owns them until it gives them back.
void Reset();

}  // namespace memory_double
