#pragma once
// Code memory: changing the protection of a window of code and allocating
// executable memory for trampolines.
#include <cstddef>
#include <cstdint>

// Makes size bytes at address writable and executable; on success stores the
// previous protection (an opaque word) and returns true.
bool MakeCodeWritable(void* address, size_t size, uint32_t* previousProtection);

// Gives the window the protection that MakeCodeWritable returned, and makes
// sure the processor runs the window's new bytes.
bool RestoreCodeProtection(void* address, size_t size, uint32_t previousProtection);

// The largest block AllocateExecutable hands out: trampolines are small, so
// blocks are fixed slots cut from shared pages.
constexpr size_t ExecutableSlotSize = 128;

// A block of at most ExecutableSlotSize bytes that may be written and
// executed; null when size is 0 or too large, or no memory can be had.
void* AllocateExecutable(size_t size);
// Gives a block back; null and blocks that AllocateExecutable did not hand out
// are ignored.
void FreeExecutable(void* block);
