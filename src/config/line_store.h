#pragma once
// The store of the configuration file's lines: one record per line in file
// order, then an END row. Reading fills it, a save writes it back, so the
// player's comments, layout and unknown lines survive a save.
#include <cstdint>

#include "config/param_entry.h"

struct LineStore {
    ParamEntry* rows;  // the first row; null when no store exists
    // Rows made on the heap, the END row included; 0 when the rows are a
    // parameter table serving as the store (after the file was created).
    int32_t capacity;
};

// The one store of the run: made at start-up and on every load, freed when
// replaced.
extern LineStore lineStore;

// The most lines a store holds: 400 times the template's, some 118 MB of
// records, which a 32-bit game can still spare beside its own. A file of
// half a million lines already finds no room for its store in one piece.
constexpr int64_t MostStoredLines = 100000;

// Heap rows for a file of lineCount lines, every record empty, then an END
// row. Rows are null for more than MostStoredLines lines and when memory
// runs out.
LineStore MakeLineStore(int64_t lineCount);

// Frees heap rows and the lines they keep whole; a table serving as the store
// is left alone. The store is empty afterwards.
void FreeLineStore(LineStore& store);

// Makes the given rows the store and frees the previous one.
void ReplaceLineStore(LineStore store);

// Gives a row back its empty state, freeing a line it kept whole.
void ClearRow(ParamEntry& row);
