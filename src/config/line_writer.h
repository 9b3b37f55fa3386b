#pragma once
// Writing rows back as lines: the default file from the parameter table, or
// a file's own lines from the line store, each value refreshed from its
// setting.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "config/config_results.h"
#include "config/param_entry.h"

// Gives every setting the value of its row's own value text. Returns 0, or
// E_FAIL when a row's text was rejected (after its messages).
int32_t ApplyDefaults(ParamEntry* table);

// The row's setting in the writer's text form ("true", "0x00FF00FF", "1.25"
// in the form of the row's own value text); the row's own text for a row
// bound to no setting. False for a BOOLEAN that holds neither 0 nor 1.
bool FormatSettingText(const ParamEntry& row, char* text, size_t size);

// Appends the row's line and its line feed to the text in the buffer, and
// refreshes the row's value text from its setting. Returns 0, or E_FAIL for a
// missing row, a buffer text of 1024 characters or more, a line that would
// not fit behind it, or a BOOLEAN setting that holds neither 0 nor 1.
int32_t FormatParamLine(char (&buffer)[LineSize], ParamEntry* row);

// Writes one line per row, from the first row up to the END row, into a file
// open for writing in text mode. Returns Ok; NoArgument, or WriteFailed
// at the first row that fails to format or to be written.
ConfigResult WriteConfigLines(FILE* file, ParamEntry* rows);
