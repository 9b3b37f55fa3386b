#pragma once
// Value texts by kind, and how a line's value reaches its setting.
#include <cstdint>

#include "config/param_entry.h"

// Parses the line's value text by the entry's kind into the entry's setting,
// and binds the line to that setting whatever the outcome, so that a save
// writes the setting's value in place of a rejected text. On success the
// entry's value text becomes the line's. Returns 0; E_ABORT for a rejected
// value or a kind that is no value type (after its message); E_FAIL for a
// missing argument or setting, a COMMENT entry or a value text that does not
// fit its field.
int32_t ApplyValue(ParamEntry* entry, ParamEntry* line);

// The FLOAT rule: a decimal fraction with optional sign, point and exponent,
// nothing left over, 0 or of a magnitude a normal float holds. The empty text
// is 0.
bool ParseFloatText(const char* text, float* value);
