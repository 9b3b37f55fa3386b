#include "config/menu_settings.h"

#include <cstdlib>
#include <cstring>

#include "config/line_writer.h"
#include "config/reader_state.h"
#include "config/settings.h"
#include "platform/result.h"

namespace {

// In the table's order, so that settings added to one section stand in it
// as the template has them. Each is a 32-bit word (a BOOLEAN or a FLOAT).
const void* const MenuSettings[] = {
    &settings.PluginEnable, &settings.VisibleInRaces, &settings.VisibleInReplays,
    &settings.MorvelScale,  &settings.MorvelLayoutX,  &settings.MorvelLayoutY,
};
static_assert(sizeof MenuSettings / sizeof MenuSettings[0] == MenuSettingCount,
              "the start-up keeps one word per menu setting");
static_assert(sizeof settings.PluginEnable == 4 && sizeof settings.MorvelScale == 4, "menu settings are words");

int32_t EndOf(const LineStore& store) { return store.capacity - 1; }

bool IsBound(const LineStore& store, const void* setting) {
    for (int32_t i = 0; i < EndOf(store); ++i)
        if (store.rows[i].setting == setting) return true;
    return false;
}

const ParamEntry* TableRow(const ParamEntry* table, const void* setting) {
    for (const ParamEntry* row = table; row->kind != ParamKind::END; ++row)
        if (row->setting == setting) return row;
    return nullptr;
}

const ParamEntry* TableHeader(const ParamEntry* table, const char* section) {
    for (const ParamEntry* row = table; row->kind != ParamKind::END; ++row)
        if (row->kind == ParamKind::SECTION && std::strcmp(row->section, section) == 0) return row;
    return nullptr;
}

// The row after the section's last line of content (its header, or a
// parameter line, well formed or not), so that the blank and comment lines
// that lead to the next header stay with it; -1 when the store has no line
// of the section.
int32_t AfterSection(const LineStore& store, const char* section) {
    int32_t after = -1;
    for (int32_t i = 0; i < EndOf(store); ++i) {
        const ParamEntry& row = store.rows[i];
        bool placed = row.kind == ParamKind::SECTION || row.name[0] != '\0' || row.delimiter[0] != '\0' ||
                      row.value[0] != '\0' || row.wholeLine != nullptr;
        if (placed && std::strcmp(row.section, section) == 0) after = i + 1;
    }
    return after;
}

// Whether the setting, written as the row writes it, reads other than what
// the start-up gave it: a scale the menu stepped away and back again is no
// change, and a derived scale or height is not pinned to today's screen.
bool ChangedSinceStartUp(const ParamEntry& row, int32_t index) {
    if (!readerState.startedUp) return true;
    // The kept word as the setting's own type, for the writer to read.
    const uint32_t word = readerState.menuSettingsAtStartUp[index];
    float asFloat;
    int32_t asInteger;
    std::memcpy(&asFloat, &word, sizeof asFloat);
    std::memcpy(&asInteger, &word, sizeof asInteger);
    ParamEntry then = row;
    then.setting = row.kind == ParamKind::FLOAT ? static_cast<void*>(&asFloat) : static_cast<void*>(&asInteger);
    char now[FieldSize];
    char before[FieldSize];
    if (!FormatSettingText(row, now, sizeof now) || !FormatSettingText(then, before, sizeof before)) return true;
    return std::strcmp(now, before) != 0;
}

// The menu setting's table row when a save must add it: the store has no
// line for it and the menu changed it.
const ParamEntry* RowToAdd(const LineStore& store, const ParamEntry* table, int32_t index) {
    const void* setting = MenuSettings[index];
    if (IsBound(store, setting)) return nullptr;
    const ParamEntry* row = TableRow(table, setting);
    if (row == nullptr || !ChangedSinceStartUp(*row, index)) return nullptr;
    return row;
}

// Inserts a copy of the row at the index, which may be the END row's, into
// rows that have room for one more.
void InsertRow(LineStore& store, int32_t at, const ParamEntry& row) {
    ParamEntry* rows = store.rows;
    std::memmove(rows + at + 1, rows + at, static_cast<size_t>(store.capacity - at) * sizeof(ParamEntry));
    rows[at] = row;
    rows[at].wholeLine = nullptr;
    store.capacity += 1;
}

// The row after its section's last line of content, or under a copy of the
// table's header at the end when the store has no such section; the store
// has room for both.
void PlaceRow(LineStore& store, const ParamEntry* table, const ParamEntry& row) {
    int32_t at = AfterSection(store, row.section);
    if (at < 0) {
        const ParamEntry* header = TableHeader(table, row.section);
        at = EndOf(store);
        if (header != nullptr) InsertRow(store, at++, *header);
    }
    InsertRow(store, at, row);
}

}  // namespace

void KeepStartUpMenuSettings() {
    for (int32_t i = 0; i < MenuSettingCount; ++i)
        std::memcpy(&readerState.menuSettingsAtStartUp[i], MenuSettings[i], sizeof(uint32_t));
    readerState.startedUp = true;
}

void KeepStartUpValueOf(const void* setting) {
    for (int32_t i = 0; i < MenuSettingCount; ++i)
        if (MenuSettings[i] == setting) std::memcpy(&readerState.menuSettingsAtStartUp[i], setting, sizeof(uint32_t));
}

ConfigResult AddMissingMenuSettings(LineStore& store, const ParamEntry* table) {
    if (store.rows == nullptr || store.capacity == 0 || table == nullptr) return ConfigResult::Ok;

    // Which settings to add, all decided before the store changes.
    const ParamEntry* toAdd[MenuSettingCount];
    size_t missing = 0;
    for (int32_t i = 0; i < MenuSettingCount; ++i) {
        toAdd[i] = RowToAdd(store, table, i);
        if (toAdd[i] != nullptr) ++missing;
    }
    if (missing == 0) return ConfigResult::Ok;

    // Room for each missing setting and its header, made once: a store can
    // hold a large file's lines.
    size_t room = static_cast<size_t>(store.capacity) + 2 * missing;
    auto* rows = static_cast<ParamEntry*>(std::realloc(store.rows, room * sizeof(ParamEntry)));
    if (rows == nullptr) return ConfigResult::NoMemory;
    store.rows = rows;

    for (const ParamEntry* row : toAdd) {
        if (row == nullptr) continue;
        PlaceRow(store, table, *row);
    }
    return ConfigResult::Ok;
}

ConfigResult AddSettingLine(LineStore& store, const ParamEntry* table, const void* setting) {
    if (store.rows == nullptr || store.capacity == 0 || table == nullptr || IsBound(store, setting))
        return ConfigResult::Ok;
    const ParamEntry* row = TableRow(table, setting);
    if (row == nullptr) return ConfigResult::Ok;
    // Room for the line and its header.
    const size_t room = static_cast<size_t>(store.capacity) + 2;
    auto* rows = static_cast<ParamEntry*>(std::realloc(store.rows, room * sizeof(ParamEntry)));
    if (rows == nullptr) return ConfigResult::NoMemory;
    store.rows = rows;
    PlaceRow(store, table, *row);
    return ConfigResult::Ok;
}
