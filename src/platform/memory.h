#pragma once
// Code memory: changing the protection of a window of code, and whole pages
// that may be written and executed, from which the trampolines are cut.
#include <cstddef>
#include <cstdint>

// Makes size bytes at address writable and executable; on success stores the
// previous protection (an opaque word) and returns true.
bool MakeCodeWritable(void* address, size_t size, uint32_t* previousProtection);

// Gives the window the protection that MakeCodeWritable returned, and makes
// sure the processor runs the window's new bytes.
bool RestoreCodeProtection(void* address, size_t size, uint32_t previousProtection);

// Whether every byte of the size bytes at address lies in memory that is
// mapped and may be read and executed: code of a module that has been
// unloaded since, or memory given back, is not. Asked before the bytes of
// an entry that another program may have taken away are read.
bool CodeIsMapped(const void* address, size_t size);

constexpr size_t CodePageSize = 4096;

// One page of CodePageSize bytes, aligned to its size, that may be written
// and executed; null when none can be had.
void* AllocateCodePage();
// Gives a page of AllocateCodePage back to the system; null is ignored.
void FreeCodePage(void* page);
