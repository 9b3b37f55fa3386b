#pragma once
// Code memory: changing the protection of a window of code and allocating
// executable memory for trampolines.
#include <cstddef>
#include <cstdint>

// Makes size bytes at address writable and executable; on success stores the
// previous protection (an opaque word) and returns true.
bool MakeCodeWritable(void* address, size_t size, uint32_t* previousProtection);

// Gives the window the protection that MakeCodeWritable returned.
bool RestoreCodeProtection(void* address, size_t size, uint32_t previousProtection);

// Memory that may be written and executed; null when none can be had.
void* AllocateExecutable(size_t size);
void FreeExecutable(void* block);
