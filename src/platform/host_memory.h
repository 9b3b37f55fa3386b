#pragma once
// Reads of the host game's memory. The host's addresses are 32-bit.
#include <cstdint>

// True when size bytes from address can be read without a fault.
bool HostRangeReadable(uint32_t address, uint32_t size);

// A plain 4-byte little-endian read of the host's memory; the caller has made
// sure the address is mapped (or that it is a pointer the host gave).
uint32_t ReadHostWord(uint32_t address);
