#pragma once
// The configuration file's line syntax, and the passes that read a file into
// the line store.
#include <cstdint>
#include <cstdio>

#include "config/config_results.h"
#include "config/line_store.h"
#include "config/param_entry.h"

// What Separate learnt about a line beyond its record.
struct LineShape {
    bool parameter;     // content that is no header: a parameter line, whether it is well formed or not
    bool keptWhole;     // the record cannot give the line back, so a save must write it as read
    bool valueTooLong;  // the value did not fit its field and cannot be applied
    // The value's text within the line given to Separate; null when the line
    // has none.
    const char* value;
    size_t valueLength;
};

// Splits a line of at most 1023 characters into the empty row: END for the
// end of the file (an empty text), COMMENT, SECTION, or a parameter line
// that stays COMMENT until FindParam matches it. Syntax problems are shown
// and still return 0; E_FAIL for a missing argument or a longer line.
int32_t Separate(const char* line, ParamEntry* row, LineShape* shape = nullptr);

// The index of the table row whose section and name the line has, copying
// that row's kind into the line; -1 when none matches. Sections are compared
// byte for byte, names without the blanks and tabs around them (case and
// inner blanks count).
int32_t FindParam(ParamEntry* line, const ParamEntry* table);

// The reading pass: every line of the open file into the line store, each
// matched value applied to the table's settings. Returns Ok; NoArgument,
// NoStore without a store of its own or for a file longer than it,
// ReadFailed, or NoMemory.
ConfigResult ReadConfigLines(FILE* file, ParamEntry* table);

// Whether the counting pass shows a read error itself: it does before a
// load from the menu, whose reading pass never runs then; at start-up the
// load that follows shows it.
enum class ReadErrors { Silent, Shown };

// Counts the file's lines and makes a store of that many empty rows.
// FileMissing when the file does not exist, OpenFailed when it exists but
// cannot be opened, ReadFailed when it cannot be read ("Error occured at
// fgets function." first, when asked to show it), StoreRefused when it has
// more lines than a store holds (logged with its count, when asked),
// NoMemory or CloseFailed.
ConfigResult MakeLineStoreForFile(const char* path, LineStore* store, ReadErrors readErrors);

// The counting pass at start-up: makes the store for the file, or makes the
// table the store when the file does not exist (FileMissing, so that the
// caller creates it). Returns Ok, FileMissing, NoArgument or what
// MakeLineStoreForFile refused with.
ConfigResult PrepareLineStore(const char* path, ParamEntry* table);
