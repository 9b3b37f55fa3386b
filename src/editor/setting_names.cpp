/*
 * Maps parameter rows to names and back by scanning ParamTable afresh on each call, and finds
 * line-store rows by the setting they are bound to. Scans stop only at an END row, so both tables
 * must have one.
 */
#include "editor/setting_names.h"

#include <cstring>

#include "config/config_text.h"
#include "config/line_store.h"
#include "config/param_table.h"

namespace {

bool IsParameter(const ParamEntry& row) {
    return row.setting != nullptr && row.kind != ParamKind::COMMENT && row.kind != ParamKind::SECTION &&
           row.kind != ParamKind::END;
}

std::string KeyOf(const ParamEntry& row) {
    char key[FieldSize];
    TrimBlanks(key, sizeof key, row.name);
    return key;
}

// Whether another section of the table has a parameter of the same key.
bool KeyInTwoSections(const ParamEntry& row, const std::string& key) {
    for (const ParamEntry* other = ParamTable; other->kind != ParamKind::END; ++other) {
        if (other == &row || !IsParameter(*other)) continue;
        // A key repeated within one section stays bare, and SettingRow then returns the first such
        // row.
        if (std::strcmp(other->section, row.section) != 0 && KeyOf(*other) == key) return true;
    }
    return false;
}

}  // namespace

std::string SettingName(const ParamEntry& row) {
    const std::string key = KeyOf(row);
    return KeyInTwoSections(row, key) ? std::string(row.section) + "." + key : key;
}

ParamEntry* SettingRow(const char* name) {
    if (name == nullptr) return nullptr;
    // Full names are compared, case-sensitively: a bare "Time" finds nothing once two sections
    // have that key.
    for (ParamEntry* row = ParamTable; row->kind != ParamKind::END; ++row)
        if (IsParameter(*row) && SettingName(*row) == name) return row;
    return nullptr;
}

ParamEntry* LineOfSetting(const void* setting) {
    if (lineStore.rows == nullptr || setting == nullptr) return nullptr;
    ParamEntry* last = nullptr;
    // No early exit, so a later duplicate line wins.
    for (ParamEntry* row = lineStore.rows; row->kind != ParamKind::END; ++row)
        if (row->setting == setting) last = row;
    return last;
}

int32_t LineNumberOf(const ParamEntry* row) {
    if (row == nullptr || lineStore.rows == nullptr) return 0;
    // The row must point into lineStore.rows for the subtraction to be valid; the first row, at
    // offset 0, gives 1.
    return static_cast<int32_t>(row - lineStore.rows) + 1;
}
