#pragma once
// Counts the heap allocations of the whole program: malloc, calloc and realloc
// are replaced by counting ones that hand on to the C library's own, and
// operator new reaches them through malloc. Include this in exactly one file
// of a program.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);

namespace {
std::atomic<uint64_t> allocationCount{0};
}  // namespace

extern "C" void* malloc(size_t size) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}

inline uint64_t AllocationsSoFar() { return allocationCount.load(std::memory_order_relaxed); }
