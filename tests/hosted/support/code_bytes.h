#pragma once
// Reading and writing the bytes of code: the game's routines written into the
// host stand-in's image, and entries patched and put back.
#include <cstddef>
#include <cstdint>

// A little-endian word at any address.
void WriteWord(void* at, uint32_t word);

// Makes the range writable and executable, writes the code and flushes the
// processor's view of it.
void WriteCode(void* at, const void* code, size_t size);

// Where the relative jump (E9) at entry leads, or null when it holds none.
void* JumpTarget(const void* entry);

// The first bytes of a function's code, to tell a patched entry from an
// intact one.
struct EntryBytes {
    uint8_t bytes[16];
    bool operator==(const EntryBytes& other) const;
    bool operator!=(const EntryBytes& other) const { return !(*this == other); }
};
EntryBytes ReadEntry(const void* entry);

// Writes bytes over the start of a function's code (and back).
void WriteEntry(void* entry, const EntryBytes& bytes);
