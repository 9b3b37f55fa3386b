#pragma once
// The test double of the platform's code memory. Protection changes are
// recorded and can be refused; executable blocks come from a static pool of
// the test program itself, so that they lie within 2 GB of the test's code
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
// When false, AllocateExecutable returns null.
extern bool allocationSucceeds;
// Blocks handed out and not yet freed.
extern int liveBlocks;

// The word MakeCodeWritable reports as the previous protection.
constexpr uint32_t PreviousProtection = 0x20;

// Frees every block and clears the record; protection and allocation succeed.
void Reset();

}  // namespace memory_double
