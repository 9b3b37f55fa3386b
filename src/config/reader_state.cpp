/*
 * Owns the shared reader state; a new pass keeps the section.
 */
#include "config/reader_state.h"

ReaderState readerState = {};

void ResetReaderState() { readerState = {}; }

void BeginReadingPass() { readerState.problemsShown = 0; }
